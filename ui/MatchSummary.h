#pragma once
// What the win and lose screens tell about the match just played: the
// player's place on the leaderboard, length (tail parts when the worm last
// lived), worms killed and food eaten (the per-match statistics of the
// "PLAYER" tracker), the match's length in game seconds, and on a loss what
// ended it ("ran into Oscar's tail", "Oscar reached the goal first"). The
// best length over every match is kept in the store under "BEST_LENGTH".
//
// The component lives on an object that stays active: every frame of the
// game stage it notes the player's length; the first frame of the level end
// stops the match clock; the first frame an end screen shows it freezes the
// summary, writes the screen's texts and stores a new best length. It reads
// the game and never changes a rule.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Player;
namespace engine {
class Text;
}

class MatchSummary : public engine::Component {
public:
    static constexpr const char* kBestLengthKey = "BEST_LENGTH";

    struct Summary {
        bool won = false;
        int place = 0;      // 1-based; 0 when no leaderboard ranked the player
        int length = 0;     // tail parts
        int bestLength = 0; // stored best, this match included
        bool newBest = false;
        int kills = 0;
        int food = 0;
        double seconds = 0;   // game seconds from the match's start to its end
        std::string killedBy; // the killer's shown name, empty for none
        std::string cause;    // how the match was lost, empty on a win
    };

    // The summary of the last match; shown() is false until an end screen shows.
    static inline engine::Ref<MatchSummary> Instance;
    bool shown() const { return shown_; }
    const Summary& summary() const { return summary_; }

    // ---- editor values: the texts of each end screen, one per line ----
    std::vector<engine::Text*> winLines;
    std::vector<engine::Text*> loseLines;

    // "1st", "2nd", "3rd", "4th", "11th", "21st" ...
    static std::string Ordinal(int place);
    // "0:07", "1:23", "12:00": to the nearest whole second.
    static std::string Clock(double seconds);
    // The lines an end screen shows for the summary.
    static std::vector<std::string> Lines(const Summary& summary);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void freeze();

    Summary summary_;
    bool shown_ = false;
    bool clockRunning_ = false;
    bool clockStopped_ = false;
    double start_ = 0, end_ = 0;
    int lastLength_ = 0;
    engine::Ref<Player> player_;
};
