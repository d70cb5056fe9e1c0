// Frame time of drawing a match: the level object, the player and 21 bots
// with their tails in every skin, food, power-ups, the crown, helmet and speed
// streaks, one plume ribbon per worm, the name tags and the match display
// (leaderboard, clock, level lines, pause button, praise, off-screen arrows), at 1280 by
// 720 (BENCH_LEVEL=NAME for another level object than the apple). Needs a
// display: DISPLAY when set, else an Xvfb it starts itself on a free display
// number; with neither it skips. Mesa's software renderer is what CI and the
// developers' machines have (LIBGL_ALWAYS_SOFTWARE=1).
#include <benchmark/benchmark.h>

#include <cstdio>

// The drawing needs the renderer library (and with it SDL's headers); a
// build that does not link it gets a program that says so and measures nothing.
#if __has_include(<SDL.h>)
#define ORBIT_BENCH_RENDER 1
#endif

#ifdef ORBIT_BENCH_RENDER
#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/meshes/LevelMeshes.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderers.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "render/Gl.h"
#include "render/GlWindow.h"
#include "render/NameTags.h"
#include "render/Painter2D.h"
#include "render/SceneRenderer.h"
#include "render/Screenshot.h"
#include "render/UiRenderer.h"
#include "render/art/Pictures.h"

#endif

#ifdef ORBIT_BENCH_RENDER
// Measures how long one frame of a crowded match takes, and can instead save pictures of the
// looks, of one level object or of the interface art. main() picks the mode from the arguments. In
// the measuring mode drawMatch() builds a Match, aims its camera and times Renderer::frame() on
// it, while one window and one display are shared by both benchmarks through renderer() and
// display(). The picture modes open their own window after display().ensure(), draw a few frames
// and write a file. A display has to exist before a window is opened, and a window before the
// scene renderer or painter is set up.
extern char** environ;

namespace {

// Both sizes are read from the environment once, when the program starts, and text that is not a
// number turns into 0. This is the size asked of the window; the drawing code asks the window for
// its drawable size instead of using these constants.
const int kWidth = std::getenv("BENCH_W") ? std::atoi(std::getenv("BENCH_W")) : 1280;
const int kHeight = std::getenv("BENCH_H") ? std::atoi(std::getenv("BENCH_H")) : 720;

// ---- a display of our own when there is none ----

class VirtualDisplay {
public:
    // Ends the Xvfb that ensure() started; when DISPLAY was already set there is no child and
    // nothing happens.
    ~VirtualDisplay() { stop(); }
    // Gives true once DISPLAY names a display to use. A DISPLAY that is set is taken as it is,
    // without trying to connect; otherwise an Xvfb is started on the first free number and its
    // address is put into this process's environment.
    bool ensure() {
        // The test for an empty string matters, as DISPLAY can be set but blank, and that counts
        // as no display.
        if (const char* d = std::getenv("DISPLAY"); d && *d)
            return true;
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            return false;
        // Tries :90 up to :139. A number counts as taken when either its lock file or its socket
        // exists, so a leftover of one kind is enough to skip it.
        for (int n = 90; n < 140; ++n) {
            std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (access(lock.c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0)
                continue;
            std::string display = ":" + std::to_string(n);
            std::vector<std::string> args = {"/usr/bin/Xvfb", display,     "-screen", "0",
                                             "1920x1920x24",  "-nolisten", "tcp"};
            // The pointers lead into the strings held by args, so args must stay alive and
            // unchanged until posix_spawn has returned.
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            // The argument list has to end in a null pointer, since posix_spawn gets no count.
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            // Replaces the child's standard output and error, so that Xvfb's messages do not mix
            // with the benchmark's report.
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
            // The result is an error number, with 0 for success; posix_spawn does not report
            // through a return of -1. Success means the child was started, not that the display
            // accepts clients yet, hence the wait below.
            int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (rc != 0)
                return false;
            // Polls for the socket up to 100 times, 50 ms apart, so a server that does not come up
            // costs about 5 seconds before the attempt is given up.
            for (int i = 0; i < 100; ++i) {
                if (access(socket.c_str(), F_OK) == 0) {
                    // Set in this process because the window is opened here later and finds the
                    // display through the variable. A second call of ensure() then returns at its
                    // first test and starts no other server.
                    setenv("DISPLAY", display.c_str(), 1);
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            // The server took too long: end it and give up, without trying the next number.
            stop();
            return false;
        }
        return false;
    }
    // Can be called repeatedly: pid_ goes back to 0, and the test keeps kill() from being called
    // with 0, which would signal the whole process group. waitpid() collects the child so that it
    // does not stay behind as a zombie.
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = 0;
    }

private:
    // The process id of the Xvfb started here, or 0 while there is none to stop.
    pid_t pid_ = 0;
};

// ---- the match ----

struct Surface {
    // Parallel arrays: the same index gives a vertex and its normal, which is why toward() returns
    // an index and not a position.
    std::vector<glm::vec3> points, normals;
    // The vertex whose direction from the centre is closest to d.
    size_t toward(glm::vec3 d) const {
        d = glm::normalize(d);
        size_t best = 0;
        // Below the smallest cosine, -1, so the first vertex with a valid direction is taken at
        // once. On equal values the earlier vertex stays, and a surface without points gives index
        // 0, which a caller must not use.
        float bestDot = -2.0f;
        for (size_t i = 0; i < points.size(); ++i) {
            // Both directions are normalized, so only the angle decides and the height of a vertex
            // has no influence. This scans the whole mesh on each call, which is affordable while
            // building the match but not inside a measured frame.
            float k = glm::dot(glm::normalize(points[i]), d);
            if (k > bestDot) {
                bestDot = k;
                best = i;
            }
        }
        return best;
    }
};

// Gives an object a primitive shape and a material. The style name goes both into the renderer and
// into the material, so the two agree. The renderer is returned so that a caller can still set its
// lookRole, as is done for the worm heads.
engine::MeshRenderer* look(engine::GameObject* g, engine::PrimitiveShape shape, const std::string& style,
                           glm::vec4 color) {
    auto* r = g->addComponent<engine::MeshRenderer>();
    r->shape = shape;
    r->style = style;
    r->sharedMaterials.push_back(engine::Material::make(style, color));
    return r;
}

// Turns an object so that it stands along up and faces as near to forward as the ground allows.
// The part of forward along up is removed first: up (0,1,0) with forward (0,1,1) leaves (0,0,1).
// Needs up at length 1 and forward not parallel to it, or nothing is left to normalize.
glm::quat standing(glm::vec3 up, glm::vec3 forward) {
    forward = glm::normalize(forward - up * glm::dot(forward, up));
    return engine::rotations::lookRotation(forward, up);
}

// One complete scene, built in the constructor and then left as it is apart from the camera, which
// aim() places.
struct Match {
    engine::World world;
    // Points at the component on the "Main Camera" object in world; null until the end of the
    // constructor, so aim() needs a finished Match.
    engine::Camera* camera = nullptr;
    // Where worm 0 stands, saved by the constructor for aim(). With BENCH_WORMS=0 these starting
    // values remain.
    glm::vec3 playerPos{0.0f}, playerUp{0, 1, 0}, playerForward{0, 0, 1};
    std::vector<render::NameTag> tags; // one over every bot's head, as the windowed game hands them over

    explicit Match(const std::string& levelName) {
        // Keeps the engine's log lines off standard error, where they would mix with this
        // program's messages.
        engine::Log::setEchoToStderr(false);
        auto mesh = std::make_shared<const engine::Mesh>(buildLevelMesh(levelName));
        // A copy of the vertices and normals, used to find the ground under a direction while the
        // worms, food and items are placed.
        Surface s{mesh->vertices, mesh->normals};
        engine::GameObject* level = world.createObject("Level");
        auto* lr = level->addComponent<engine::MeshRenderer>();
        lr->mesh = mesh;
        lr->lookRole = engine::LookRole::Ground;
        // Named as the level scene names it, so the object wears its
        // decorations (BENCH_PLAIN=1: without them, for comparing).
        const bool plain = std::getenv("BENCH_PLAIN") && std::atoi(std::getenv("BENCH_PLAIN")) != 0;
        lr->sharedMaterials.push_back(
            engine::Material::make(plain ? "Level" : levelName + "_Main", levelMeshColorRGBA(levelName)));

        // Entry 0 is the skin that takes a worm's colour; entries 1 to 10 are worn by the
        // odd-numbered worms and keep their own colours.
        static const char* skins[] = {"skin_defaultColored", "skin_cat",    "skin_creature", "skin_icecream",
                                      "skin_scaryface",      "skin_rabbit", "skin_pigeon",   "skin_vampire",
                                      "skin_hotdog",         "skin_cloud",  "skin_skull"};
        const glm::vec4 colours[] = {{0.92f, 0.16f, 0.18f, 1}, {0.15f, 0.35f, 0.95f, 1},
                                     {0.6f, 0.95f, 0.12f, 1},  {0.55f, 0.2f, 0.85f, 1},
                                     {1.0f, 0.55f, 0.05f, 1},  {0.05f, 0.7f, 0.65f, 1}};
        // A fixed seed, so that each run places the same worms, food and items and the timings can
        // be compared. Adding or removing a call of rnd() moves everything placed after it.
        uint32_t seed = 12345;
        auto rnd = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            // Drops the low 8 bits, the least random ones of such a generator. The 24 bits left
            // fit a float exactly, and dividing by 2^24 gives a value from 0 up to but not
            // including 1.
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        auto randomDir = [&] {
            glm::vec3 d(rnd() * 2 - 1, rnd() * 2 - 1, rnd() * 2 - 1);
            // A vector close to zero has no dependable direction, so straight up is used for it.
            return glm::length(d) > 0.05f ? glm::normalize(d) : glm::vec3(0, 1, 0);
        };

        // The player is worm 0, so the default of 22 makes 21 bots.
        const int worms = std::getenv("BENCH_WORMS") ? std::atoi(std::getenv("BENCH_WORMS")) : 22;
        for (int w = 0; w < worms; ++w) {
            glm::vec3 dir = w == 0 ? glm::vec3(0.2f, 0.6f, -0.8f) : randomDir();
            // The cross product is at right angles to dir, so the heading lies level with the
            // ground at the head.
            glm::vec3 heading = glm::normalize(glm::cross(dir, randomDir()));
            std::vector<glm::vec3> trail, trailNormals;
            // Walk backwards from the head along a great circle, recording the trail.
            glm::vec3 d = dir;
            for (int k = 0; k < 300; ++k) {
                size_t v = s.toward(d);
                // The exact direction at the nearest vertex's height keeps the trail smooth.
                glm::vec3 ground = d * glm::length(s.points[v]);
                // Raised 0.3 above the ground for the ribbon. The tail segments take the same 0.3
                // off again to stand on the surface.
                trail.push_back(ground + s.normals[v] * 0.3f);
                trailNormals.push_back(s.normals[v]);
                glm::vec3 axis = glm::cross(d, heading);
                // Each step moves about 0.006 radians against the heading and a little sideways;
                // the sine repeats after about 126 steps and gives the trail gentle bends. The
                // heading itself is not turned along, so the steps get shorter as d nears -heading
                // and the trail cannot run round the object into itself.
                d = glm::normalize(d - heading * 0.006f +
                                   axis * 0.002f * std::sin(static_cast<float>(k) * 0.05f));
            }
            const bool custom = w % 2 == 1;
            // Worm 1 gets entry 1, worm 3 entry 2 and worm 19 entry 10; worm 21 starts again at
            // entry 1. With 21 bots each skin in the list is therefore on screen or at least in
            // the scene.
            const std::string skin = custom ? skins[1 + (w / 2) % 10] : skins[0];
            const glm::vec4 colour = colours[w % 6];
            // The head.
            size_t hv = s.toward(dir);
            glm::vec3 up = s.normals[hv];
            engine::GameObject* head = world.createObject(w == 0 ? "Player" : "Bot");
            head->setTag(w == 0 ? "PlayerHead" : "EnemyHead");
            head->transform().setPosition(s.points[hv]);
            head->transform().setRotation(standing(up, -heading));
            // The children are sized against this scale of 10: the skin's 0.06 comes out as 0.6
            // and its lift of 0.025 as 0.25.
            head->transform().setLocalScale(10.0f);
            engine::GameObject* headSkin = world.createObject("Skin", head);
            headSkin->transform().setLocalPosition({0, 0.025f, 0});
            headSkin->transform().setLocalScale(0.06f);
            // Skins with their own picture get white, so that the tint leaves their colours alone;
            // the plain skin gets the worm's colour.
            look(headSkin, engine::PrimitiveShape::Sphere, skin, custom ? glm::vec4(1) : colour)->lookRole =
                engine::LookRole::WormHead;
            if (w != 0)
                tags.push_back({"Bot " + std::to_string(w), s.points[hv], up, 10.0f});
            // The player alone wears the helmet and the speed streaks, which puts both translucent
            // looks near the middle of the follow view.
            if (w == 0) {
                playerPos = s.points[hv];
                playerUp = up;
                playerForward = -heading;
                engine::GameObject* helmet = world.createObject("Helmet", head);
                helmet->transform().setLocalPosition({0, 0.04f, 0});
                helmet->transform().setLocalScale(0.07f);
                look(helmet, engine::PrimitiveShape::Sphere, "helmet", {0.75f, 0.78f, 0.85f, 0.6f});
                engine::GameObject* speed = world.createObject("SpeedFX", head);
                speed->transform().setLocalPosition({0, 0.025f, -0.04f});
                speed->transform().setLocalScale(0.05f);
                look(speed, engine::PrimitiveShape::Cone, "fx_speed", {0.6f, 0.9f, 1.0f, 0.7f});
            }
            // One bot wears the crown; with fewer than four worms there is none.
            if (w == 3) {
                engine::GameObject* crown = world.createObject("Crown", head);
                crown->transform().setLocalPosition({0, 0.07f, 0});
                crown->transform().setLocalScale(0.035f);
                look(crown, engine::PrimitiveShape::Cone, "crown", {1, 0.82f, 0.1f, 1});
            }
            // 25 tail segments along the trail.
            for (int k = 1; k <= 25; ++k) {
                // Takes each fifth point of the trail, so segment 25 uses point 125 of 300. More
                // segments or a wider spacing must stay below 300; the points after 125 serve the
                // ribbon alone.
                size_t i = static_cast<size_t>(k) * 5;
                glm::vec3 n = trailNormals[i];
                glm::vec3 p = trail[i] - n * 0.3f;
                // Points to the next trail point towards the head, so the segments follow the
                // bends. If the two points coincide, the next lines use a fixed direction, since a
                // zero vector cannot be normalized.
                glm::vec3 f = trail[i - 1] - trail[i];
                engine::GameObject* seg = world.createObject("BodyPart");
                seg->setTag("BodyPart");
                seg->transform().setPosition(p);
                seg->transform().setRotation(standing(n, glm::length(f) > 1e-5f ? f : glm::vec3(1, 0, 0)));
                seg->transform().setLocalScale(10.0f);
                engine::GameObject* segSkin = world.createObject("Skin", seg);
                segSkin->transform().setLocalPosition({0, 0.022f, 0});
                segSkin->transform().setLocalScale(0.044f);
                look(segSkin, engine::PrimitiveShape::Sphere, skin, custom ? glm::vec4(1) : colour);
            }
            // The plume ribbon.
            engine::GameObject* plume = world.createObject("Plume");
            auto* line = plume->addComponent<engine::LineRenderer>();
            // The ribbon gets all 300 points with one normal for each, so both lists must keep the
            // same length.
            line->positions.assign(trail);
            line->normals.assign(trailNormals);
            line->width = 0.6f;
            line->color = glm::vec4(1, 1, 1, 0.85f);
            // The worm's colour made a fifth brighter and capped at 1 in each channel: red 0.92
            // would be 1.104 and becomes 1, while green 0.16 becomes 0.192. The cap holds alpha at
            // 1 as well.
            line->sharedMaterials.push_back(
                engine::Material::make("Plume", glm::min(colour * 1.2f, glm::vec4(1))));
        }

        static const char* foods[] = {"food_spherePoint", "food_berry", "food_pumpkin", "food_watermelon"};
        const int foodCount = std::getenv("BENCH_FOOD") ? std::atoi(std::getenv("BENCH_FOOD")) : 150;
        for (int i = 0; i < foodCount; ++i) {
            size_t v = s.toward(randomDir());
            engine::GameObject* food = world.createObject("Food");
            food->transform().setPosition(s.points[v] + s.normals[v] * 0.35f);
            food->transform().setRotation(standing(s.normals[v], randomDir()));
            // The sizes 1, 1.5 and 2 repeat after three items and the kinds after four, so twelve
            // items in a row cover each kind in each size.
            food->transform().setLocalScale(1.0f + 0.5f * static_cast<float>(i % 3));
            engine::GameObject* body = world.createObject("Look", food);
            body->transform().setLocalScale(0.3f);
            look(body, engine::PrimitiveShape::Sphere, foods[i % 4], {1, 0.85f, 0.2f, 1});
        }
        static const char* powerUps[] = {"powerup_sword", "powerup_shroom", "powerup_dig"};
        // Nine items make three of each power-up, each with a glow ring of its own.
        for (int i = 0; i < 9; ++i) {
            size_t v = s.toward(randomDir());
            engine::GameObject* item = world.createObject("PowerUp");
            item->transform().setPosition(s.points[v] + s.normals[v] * 0.5f);
            item->transform().setRotation(standing(s.normals[v], randomDir()));
            engine::GameObject* body = world.createObject("Look", item);
            body->transform().setLocalScale(glm::vec3(0.35f, 0.45f, 0.35f));
            look(body, engine::PrimitiveShape::Cone, powerUps[i % 3], {1, 1, 1, 1});
            engine::GameObject* glow = world.createObject("Glow", item);
            glow->transform().setLocalScale(glm::vec3(0.7f, 0.05f, 0.7f));
            look(glow, engine::PrimitiveShape::Torus, "fx_powerup_glow", {1, 1, 0.8f, 0.6f});
        }

        // The in-match leaderboard.
        engine::Canvas* canvas = engine::ui::createCanvas("Canvas");
        (void)canvas;
        engine::GameObject* table =
            engine::ui::createBox("Rows", &canvas->gameObject(), {0, 1}, {460, 360}, {20, -20});
        // Rows are 84 high and placed 90 apart, which leaves a gap of 6. The scores fall by 7 from
        // row to row: 40, 33, 26 and 19, as a sorted board would show them.
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* row =
                engine::ui::createBox("Row", table, {0, 1}, {460, 84}, {0, -90.0f * static_cast<float>(i)});
            row->addComponent<engine::Image>()->sprite = "leaderboard_row";
            auto* name = engine::ui::createText("Name", row, i == 0 ? "You" : "Bot " + std::to_string(i),
                                                {0, 0.5f}, {250, 70}, 44, {80, 0});
            name->alignment = engine::TextAlignment::MiddleLeft;
            name->color = {0.1f, 0.1f, 0.15f, 1};
            auto* score = engine::ui::createText("Score", row, std::to_string(40 - i * 7) + "/50", {1, 0.5f},
                                                 {120, 70}, 44, {-56, 0});
            score->color = {0.1f, 0.1f, 0.15f, 1};
            score->alignment = engine::TextAlignment::MiddleRight;
            engine::ui::createImage("Icon", row, "icon_berry", {1, 0.5f}, {52, 52}, {1, 1, 1, 1}, {-4, 0});
        }

        // The rest of the match display: the clock, the level, length and goal
        // lines on their band, the pause button, a praise text over its dark
        // copy and an off-screen arrow for six of the bots.
        const glm::vec4 white{1, 1, 1, 1}, gold{1.0f, 0.84f, 0.2f, 1}, band{0.08f, 0.04f, 0.18f, 0.42f};
        engine::Text* clock = engine::ui::createText("Clock", &canvas->gameObject(), "08:17 PM", {1, 1},
                                                     {300, 70}, 48, {-24, -16});
        engine::ui::layoutOf(clock->gameObject()).pivot = {1, 1};
        clock->bold = true;
        engine::GameObject* info =
            engine::ui::createBox("MatchDisplay", &canvas->gameObject(), {1, 1}, {420, 170}, {-24, -96});
        engine::ui::layoutOf(*info).pivot = {1, 1};
        engine::Image* bandImage = engine::ui::createImage("Band", info, "", {1, 1}, {350, 176}, band);
        engine::ui::layoutOf(bandImage->gameObject()).pivot = {1, 1};
        const char* lines[] = {"LEVEL 8", "LENGTH 42", "3 OF 21 BOTS LEFT"};
        // The lines sit 56 apart, at -4, -60 and -116; the first is larger and gold to stand out
        // as the level line.
        for (int i = 0; i < 3; ++i) {
            engine::Text* line =
                engine::ui::createText("Line", info, lines[i], {1, 1}, {420, 54}, i == 0 ? 46.0f : 40.0f,
                                       {-16, -4 - 56.0f * static_cast<float>(i)});
            engine::ui::layoutOf(line->gameObject()).pivot = {1, 1};
            line->alignment = engine::TextAlignment::MiddleRight;
            line->bold = true;
            line->color = i == 0 ? gold : white;
        }
        engine::Button* pause = engine::ui::createButton("PauseButton", &canvas->gameObject(), "II", {1, 1},
                                                         {120, 120}, "button", {-24, -284});
        engine::ui::layoutOf(pause->gameObject()).pivot = {1, 1};
        const struct {
            glm::vec4 colour;
            glm::vec2 offset;
        } praise[] = {{{0.22f, 0.05f, 0.32f, 0.9f}, {6, -8}}, {white, {0, 0}}};
        // The order of the array is the order of creation: first the dark copy, moved by {6, -8},
        // then the white text in place.
        for (const auto& layer : praise) {
            engine::Text* text = engine::ui::createText("Praise", &canvas->gameObject(), "SWORD MASTER!",
                                                        {0.5f, 0.7f}, {900, 120}, 96, layer.offset);
            engine::ui::layoutOf(text->gameObject()).pivot = {0.5f, 0.5f};
            text->bold = true;
            text->color = layer.colour;
        }
        // Places as fractions of the screen: two by the left edge, two by the right and two by the
        // bottom.
        const glm::vec2 edges[] = {{0.02f, 0.3f}, {0.02f, 0.7f}, {0.98f, 0.4f},
                                   {0.98f, 0.8f}, {0.4f, 0.03f}, {0.7f, 0.03f}};
        const glm::vec4 arrowColours[] = {{0.92f, 0.16f, 0.18f, 1}, {0.15f, 0.35f, 0.95f, 1},
                                          {0.2f, 0.75f, 0.3f, 1},   {0.95f, 0.6f, 0.1f, 1},
                                          {0.6f, 0.25f, 0.85f, 1},  {0.1f, 0.75f, 0.8f, 1}};
        for (int i = 0; i < 6; ++i) {
            engine::Image* arrow = engine::ui::createImage(
                "LocatorArrow", &canvas->gameObject(), "locator_arrow", edges[i], {70, 70}, arrowColours[i]);
            engine::ui::layoutOf(arrow->gameObject()).pivot = {0.5f, 0.5f};
            // Turns the arrows 0, 60, 120 and so on up to 300 degrees, so that the picture is
            // drawn at different angles.
            arrow->gameObject().transform().setLocalRotation(
                engine::rotations::euler(glm::vec3(0.0f, 0.0f, 60.0f * static_cast<float>(i))));
        }

        engine::GameObject* cam = world.createObject("Main Camera");
        cam->setTag("MainCamera");
        camera = cam->addComponent<engine::Camera>();
        // The world is stepped once here and not again by drawMatch(), so the measured loop covers
        // drawing and not the simulation.
        world.step(1.0 / 60.0);
    }

    // The camera over the player as the game's rig holds it, or far enough
    // out to see the whole object.
    void aim(bool overview) {
        engine::Transform& t = camera->transform();
        if (overview) {
            // Stands 40 units out above the player and slightly behind, looking at the centre of
            // the object.
            camera->fieldOfView = 50.0f;
            t.setPosition(playerUp * 40.0f + playerForward * -10.0f);
            t.lookAt(glm::vec3(0.0f), playerForward);
        } else {
            // Turns a horizontal half angle of 18 degrees into the full vertical angle for a 16:9
            // picture: tan 18 is 0.325, divided by 16/9 it is 0.183, whose angle is about 10.4
            // degrees, doubled about 20.7. The ratio is fixed, so another BENCH_W or BENCH_H
            // changes how much is seen to the sides.
            camera->fieldOfView =
                2.0f * glm::degrees(std::atan(std::tan(glm::radians(18.0f)) / (16.0f / 9.0f)));
            glm::vec3 eye = playerPos + playerUp * 10.0f - playerForward * 0.0f;
            t.setPosition(eye);
            // Aims at a point nine tenths of the way from the centre to the player. The view runs
            // nearly along playerUp, so playerForward is given as the up direction of the picture;
            // playerUp would be almost parallel to the view and leave its roll undefined.
            glm::vec3 look = glm::mix(glm::vec3(0.0f), playerPos, 0.9f);
            t.lookAt(look, playerForward);
        }
    }
};

// The window with all that draws into it. The window is declared first, so it is made before the
// other members and destroyed after them, which keeps its context there for as long as they exist.
struct Renderer {
    render::GlWindow window;
    render::SceneRenderer scene;
    render::Painter2D painter;
    render::UiRenderer ui;
    std::string why;
    // Turns true at the very end of the constructor. While it is false the object must not draw,
    // and why holds the reason.
    bool ready = false;
    Renderer() {
        // ORBIT_MSAA sets the number passed to the window; without it the window chooses for
        // itself.
        const char* msaa = std::getenv("ORBIT_MSAA");
        if (!window.open("Orbit bench", kWidth, kHeight, msaa ? std::atoi(msaa) : render::GlWindow::kAuto,
                         false, why))
            return;
        // Shaders can be built only with a current OpenGL context, so this has to follow the
        // opening of the window.
        if (!scene.init()) {
            why = "the shaders do not build";
            return;
        }
        const char* traced = std::getenv("ORBIT_TRACED_SPHERES");
        // ORBIT_TRACED_SPHERES forces the choice, with 0 for off and another number for on. When
        // it is not set, tracing is used if the window reports a software renderer.
        scene.setTracedSpheres(traced ? std::atoi(traced) != 0 : window.softwareRenderer());
        painter.init("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
        ready = true;
    }
    // Draws one whole frame, from the 3D scene to the swap. The camera must know the screen size
    // before the scene is drawn, and the 2D painting comes after the scene so that it lies on top.
    void frame(engine::World& world, double seconds, const std::vector<render::NameTag>& tags) {
        int w = 0, h = 0;
        window.drawableSize(w, h);
        engine::Camera::setScreenSize(w, h);
        scene.draw(world, w, h, seconds);
        painter.begin(w, h);
        // Painted before the interface, so the match display covers the tags where they meet. The
        // scale is the one the interface last stored, since ui.draw() for this frame comes
        // afterwards.
        render::drawNameTags(tags, painter, w, h, ui.lastScale());
        ui.draw(world, painter, w, h, render::UiState{});
        painter.end();
        window.swap();
        SDL_Event e;
        // Takes the waiting events off the queue and drops them, so that they do not pile up
        // during a long run; the benchmark reacts to none.
        while (SDL_PollEvent(&e)) {
        }
    }
};

// One display for the whole program, made at the first call. Its destructor runs at exit and stops
// the Xvfb if one was started.
VirtualDisplay& display() {
    static VirtualDisplay d;
    return d;
}

// Opens the window at the first call and gives the same one to both benchmarks. A failure is kept
// too: later calls return null at once and do not try again. The display object is finished inside
// this initializer, before r is, so at exit the window is destroyed before the display is stopped.
Renderer* renderer() {
    static std::unique_ptr<Renderer> r = [] {
        if (!display().ensure())
            return std::unique_ptr<Renderer>();
        auto made = std::make_unique<Renderer>();
        if (!made->ready) {
            std::fprintf(stderr, "bench_render: no OpenGL window (%s)\n", made->why.c_str());
            return std::unique_ptr<Renderer>();
        }
        return made;
    }();
    return r.get();
}

// The body of both benchmarks. The library may call it several times while it looks for a fitting
// number of iterations, and each call builds the match afresh, outside the timed loop.
void drawMatch(benchmark::State& state, bool overview) {
    Renderer* r = renderer();
    if (!r) {
        state.SkipWithError("no display can be opened (no DISPLAY and no Xvfb)");
        return;
    }
    // BENCH_LEVEL names another level object to draw the match on.
    const char* level = std::getenv("BENCH_LEVEL");
    // An unset or empty BENCH_LEVEL gives the default object.
    Match match(level && *level ? level : "Apple_abstract");
    match.aim(overview);
    double t = 0;
    // Five frames before the clock runs, so that work done at first use does not count towards the
    // average.
    for (int i = 0; i < 5; ++i)
        r->frame(match.world, t += 1.0 / 60.0, match.tags); // warm up: shapes, glyphs
    // BENCH_SHOT is the start of the file name: /tmp/a becomes /tmp/a-follow.png or
    // /tmp/a-whole.png. The drawing is repeated here without a swap, so the finished picture is
    // still in place when it is written.
    if (const char* shot = std::getenv("BENCH_SHOT")) {
        // A picture of the frame being measured, for looking at it.
        int w = 0, h = 0;
        r->window.drawableSize(w, h);
        r->scene.draw(match.world, w, h, t);
        r->painter.begin(w, h);
        r->ui.draw(match.world, r->painter, w, h, render::UiState{});
        r->painter.end();
        std::string error;
        render::writeScreenshot(std::string(shot) + (overview ? "-whole.png" : "-follow.png"), w, h, error);
    }
    // The CPU time of the whole process, the software renderer's threads
    // included: the work a frame costs, which a busy machine does not change
    // as much as the time on the clock.
    auto processSeconds = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    };
    // Taken after the warm-up and the picture, so that neither is part of the sum.
    const double cpuStart = processSeconds();
    for (auto _ : state) {
        // The time moves on by a sixtieth of a second per frame however long the drawing takes, so
        // animated looks go through the same states on a slow and a fast machine.
        r->frame(match.world, t += 1.0 / 60.0, match.tags);
        // Waits until OpenGL has finished the frame. Without it, work still queued could fall into
        // a later iteration or outside the timed loop.
        glFinish();
    }
    const double cpuSeconds = processSeconds() - cpuStart;
    const render::SceneRenderer::Stats& s = r->scene.stats();
    // Average processor time per frame: 2 seconds over 50 frames give 40 ms. With several threads
    // at work this can be larger than the frame time on the clock. The test avoids a division by
    // zero when no iteration ran.
    state.counters["allThreadsMs"] =
        state.iterations() > 0 ? cpuSeconds * 1000.0 / static_cast<double>(state.iterations()) : 0.0;
    // A rate counter is divided by the elapsed time, which with UseRealTime() is the time on the
    // clock, so this gives frames per second.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["instances"] = s.instances;
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["ribbonTris"] = s.ribbonTriangles;
    state.counters["triangles"] = static_cast<double>(s.triangles);
}

// The name is fixed text: it still says 21 bots and 1280x720 when BENCH_WORMS, BENCH_W or BENCH_H
// ask for something else.
void BM_DrawMatch21Bots_1280x720_Follow(benchmark::State& state) {
    drawMatch(state, false);
}
void BM_DrawMatch21Bots_1280x720_WholeObject(benchmark::State& state) {
    drawMatch(state, true);
}

// Time on the clock is used because drawing may run on threads other than the one the library
// measures. At least 2 seconds per benchmark even out slow single frames.
BENCHMARK(BM_DrawMatch21Bots_1280x720_Follow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DrawMatch21Bots_1280x720_WholeObject)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// ---- a line-up of every look, for looking at them (orbit's docs) ----

int writeGallery(const std::string& path, int width, int height) {
    if (!display().ensure()) {
        std::fprintf(stderr, "bench_render: no display for the gallery\n");
        return 1;
    }
    render::GlWindow window;
    std::string why;
    if (!window.open("Orbit looks", width, height, render::GlWindow::kAuto, false, why)) {
        std::fprintf(stderr, "bench_render: %s\n", why.c_str());
        return 1;
    }
    render::SceneRenderer scene;
    if (!scene.init())
        return 1;
    // Here the window's answer alone decides; ORBIT_TRACED_SPHERES is not read for the gallery.
    scene.setTracedSpheres(window.softwareRenderer());
    engine::Log::setEchoToStderr(false);
    engine::World world;
    engine::GameObject* ground = world.createObject("Ground");
    ground->transform().setPosition({0, -0.5f, -4});
    ground->transform().setLocalScale(glm::vec3(60, 1, 30));
    look(ground, engine::PrimitiveShape::Cube, "", {0.55f, 0.8f, 0.45f, 1});

    static const char* skins[] = {"skin_defaultColored", "skin_cat",    "skin_creature", "skin_icecream",
                                  "skin_scaryface",      "skin_rabbit", "skin_pigeon",   "skin_vampire",
                                  "skin_hotdog",         "skin_cloud",  "skin_skull"};
    for (int i = 0; i < 11; ++i) {
        // Centres the eleven heads around 0, 1.55 apart, from -7.75 to 7.75.
        float x = (static_cast<float>(i) - 5.0f) * 1.55f;
        engine::GameObject* head = world.createObject("Head");
        head->setTag(i == 0 ? "PlayerHead" : "EnemyHead");
        head->transform().setPosition({x, 0, 0});
        head->transform().setLocalScale(10.0f);
        engine::GameObject* skin = world.createObject("Skin", head);
        skin->transform().setLocalPosition({0, 0.025f, 0});
        skin->transform().setLocalScale(0.06f);
        look(skin, engine::PrimitiveShape::Sphere, skins[i],
             i == 0 ? glm::vec4(0.2f, 0.6f, 1.0f, 1) : glm::vec4(1))
            ->lookRole = engine::LookRole::WormHead;
        for (int k = 1; k <= 5; ++k) {
            engine::GameObject* seg = world.createObject("BodyPart");
            // Five tail segments behind each head, 0.42 apart, with a small sideways sway so that
            // they do not stand in a straight line.
            float z = -0.42f * static_cast<float>(k);
            seg->transform().setPosition({x + 0.12f * std::sin(static_cast<float>(k)), 0, z});
            seg->transform().setLocalScale(10.0f);
            engine::GameObject* segSkin = world.createObject("Skin", seg);
            segSkin->transform().setLocalPosition({0, 0.022f, 0});
            segSkin->transform().setLocalScale(0.044f);
            look(segSkin, engine::PrimitiveShape::Sphere, skins[i],
                 i == 0 ? glm::vec4(0.2f, 0.6f, 1.0f, 1) : glm::vec4(1));
        }
        // Hangs an extra look on the head of the current turn of the loop. It holds head and world
        // by reference, so it is of use only inside this turn.
        auto accessory = [&](const char* name, glm::vec3 at, float size, const char* style, glm::vec4 c) {
            engine::GameObject* g = world.createObject(name, head);
            g->transform().setLocalPosition(at);
            g->transform().setLocalScale(size);
            look(g, engine::PrimitiveShape::Cone, style, c);
        };
        if (i == 0)
            accessory("Crown", {0, 0.07f, 0}, 0.035f, "crown", {1, 0.82f, 0.1f, 1});
        if (i == 1)
            accessory("Helmet", {0, 0.04f, 0}, 0.07f, "helmet", {0.75f, 0.78f, 0.85f, 0.6f});
        if (i == 2)
            accessory("SpeedFX", {0, 0.025f, -0.04f}, 0.05f, "fx_speed", {0.6f, 0.9f, 1, 0.7f});
    }
    static const char* foods[] = {"food_spherePoint", "food_berry", "food_pumpkin", "food_watermelon"};
    // The kind is i / 3 and the size i % 3, so the row shows each food in the sizes 1, 1.5 and 2
    // side by side. The height is half of the look's 0.3 times the size, such as 0.3 for size 2,
    // which lifts larger food further.
    for (int i = 0; i < 12; ++i) {
        engine::GameObject* food = world.createObject("Food");
        float size = 1.0f + 0.5f * static_cast<float>(i % 3);
        food->transform().setPosition({-7.5f + 0.9f * static_cast<float>(i), 0.15f * size, 2.6f});
        food->transform().setLocalScale(size);
        engine::GameObject* body = world.createObject("Look", food);
        body->transform().setLocalScale(0.3f);
        look(body, engine::PrimitiveShape::Sphere, foods[i / 3], {1, 1, 1, 1});
    }
    static const char* items[] = {"powerup_sword", "powerup_shroom", "powerup_dig", "fx_dig_out"};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* item = world.createObject("Item");
        // The first three are power-ups held at 0.55; the fourth is a flat ring effect and lies at
        // height 0, without a glow.
        item->transform().setPosition({4.0f + 1.6f * static_cast<float>(i), i == 3 ? 0.0f : 0.55f, 2.6f});
        engine::GameObject* body = world.createObject("Look", item);
        body->transform().setLocalScale(i == 3 ? glm::vec3(1.2f, 0.1f, 1.2f)
                                               : glm::vec3(0.35f, 0.45f, 0.35f));
        look(body, i == 3 ? engine::PrimitiveShape::Torus : engine::PrimitiveShape::Cone, items[i],
             {1, 1, 1, 1});
        if (i < 3) {
            engine::GameObject* glow = world.createObject("Glow", item);
            // Placed in world coordinates, so that the glow lies just above the ground although
            // its parent is held at 0.55.
            glow->transform().setPosition({4.0f + 1.6f * static_cast<float>(i), 0.02f, 2.6f});
            glow->transform().setLocalScale(glm::vec3(0.7f, 0.05f, 0.7f));
            look(glow, engine::PrimitiveShape::Torus, "fx_powerup_glow", {1, 1, 0.8f, 0.6f});
        }
    }
    engine::GameObject* plume = world.createObject("Plume");
    auto* line = plume->addComponent<engine::LineRenderer>();
    // 61 points for 60 pieces, as both ends are included: x runs from -8 to -1 while z sways
    // around 4.2.
    for (int k = 0; k <= 60; ++k) {
        float t = static_cast<float>(k) / 60.0f;
        line->positions.push_back({-8.0f + 7.0f * t, 0.05f, 4.2f + 0.5f * std::sin(t * 9.0f)});
        line->normals.push_back({0, 1, 0});
    }
    line->width = 0.6f;
    line->color = {1, 1, 1, 0.85f};
    line->sharedMaterials.push_back(engine::Material::make("Plume", {1.0f, 0.45f, 0.7f, 1}));

    engine::GameObject* cam = world.createObject("Main Camera");
    cam->setTag("MainCamera");
    auto* camera = cam->addComponent<engine::Camera>();
    const char* zoom = std::getenv("GALLERY_ZOOM");
    // With GALLERY_ZOOM set, the view narrows from 38 to 12 degrees and the number is the x to
    // look at; -7.75 shows the first head. A value that is not a number counts as 0, the middle of
    // the row.
    camera->fieldOfView = zoom ? 12.0f : 38.0f;
    float zx = zoom ? static_cast<float>(std::atof(zoom)) : 0.0f;
    cam->transform().setPosition({zx, 5.5f, 15.5f});
    cam->transform().lookAt({zx, 0.3f, zoom ? 0.0f : 0.8f});
    world.step(1.0 / 60.0);
    int w = 0, h = 0;
    window.drawableSize(w, h);
    engine::Camera::setScreenSize(w, h);
    // Draws at the times 1.0, 1.4 and 1.8; the last one is what gets written. There is no swap, so
    // the picture is still there to be read.
    for (int i = 0; i < 3; ++i)
        scene.draw(world, w, h, 1.0 + i * 0.4);
    std::string error;
    if (!render::writeScreenshot(path, w, h, error)) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// ---- one level object alone, seen whole from a direction, for looking at it ----

int writeObject(const std::string& name, const std::string& path, int width, int height, float yaw,
                float pitch) {
    if (!display().ensure())
        return 1;
    render::GlWindow window;
    std::string why;
    if (!window.open("Orbit object", width, height, render::GlWindow::kAuto, false, why)) {
        std::fprintf(stderr, "bench_render: %s\n", why.c_str());
        return 1;
    }
    render::SceneRenderer scene;
    if (!scene.init())
        return 1;
    scene.setTracedSpheres(window.softwareRenderer());
    engine::Log::setEchoToStderr(false);
    engine::World world;
    auto mesh = std::make_shared<const engine::Mesh>(buildLevelMesh(name));
    engine::GameObject* level = world.createObject("Level");
    auto* lr = level->addComponent<engine::MeshRenderer>();
    lr->mesh = mesh;
    lr->lookRole = engine::LookRole::Ground;
    lr->sharedMaterials.push_back(engine::Material::make(name + "_Main", levelMeshColorRGBA(name)));
    // The distance of the farthest vertex from the origin, which is also the point the camera
    // looks at, so a ball of this radius holds the whole object.
    float radius = 0.0f;
    for (const glm::vec3& v : mesh->vertices)
        radius = std::max(radius, glm::length(v));
    engine::GameObject* cam = world.createObject("Main Camera");
    cam->setTag("MainCamera");
    auto* camera = cam->addComponent<engine::Camera>();
    camera->fieldOfView = 40.0f;
    const float a = glm::radians(yaw), b = glm::radians(pitch);
    // Yaw turns around the vertical axis and pitch lifts the view: 0 and 0 look from +z, a yaw of
    // 90 from +x, a pitch of 90 from straight above.
    const glm::vec3 dir(std::cos(b) * std::sin(a), std::sin(b), std::cos(b) * std::cos(a));
    // The field of view is vertical, so a picture narrower than it is high sees less to the sides.
    // For 450x900 this is 0.5 and the camera moves twice as far away; wide pictures stay at 1.
    const float fit = std::min(1.0f, static_cast<float>(width) / static_cast<float>(height));
    // At radius / tan(20 degrees), half of the 40 set above, the radius just fills half the height
    // of the picture, and 1.05 adds a small margin. A radius of 1 in a square picture gives about
    // 2.9.
    cam->transform().setPosition(dir * (radius / std::tan(glm::radians(20.0f)) / fit * 1.05f));
    // Beyond a pitch of about 82 degrees up or down, the view is nearly parallel to the y axis, so
    // -z is used as up to keep the picture's roll defined.
    cam->transform().lookAt(glm::vec3(0.0f),
                            std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, -1) : glm::vec3(0, 1, 0));
    world.step(1.0 / 60.0);
    int w = 0, h = 0;
    window.drawableSize(w, h);
    engine::Camera::setScreenSize(w, h);
    for (int i = 0; i < 3; ++i)
        scene.draw(world, w, h, 1.0 + i * 0.4);
    std::string error;
    if (!render::writeScreenshot(path, w, h, error)) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// ---- every interface picture on a sheet, for looking at them ----

int writePictureSheet(const std::string& path) {
    if (!display().ensure())
        return 1;
    render::GlWindow window;
    std::string why;
    // The size is fixed here, because the cells of the sheet are laid out from the width alone.
    if (!window.open("Orbit pictures", 1280, 720, render::GlWindow::kAuto, false, why)) {
        std::fprintf(stderr, "bench_render: %s\n", why.c_str());
        return 1;
    }
    render::Painter2D painter;
    if (!painter.init("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"))
        return 1;
    const char* names[] = {"skin_defaultColored",
                           "skin_cat",
                           "skin_creature",
                           "skin_icecream",
                           "skin_scaryface",
                           "skin_rabbit",
                           "skin_pigeon",
                           "skin_vampire",
                           "skin_hotdog",
                           "skin_cloud",
                           "skin_skull",
                           "icon_berry",
                           "icon_watermelon",
                           "icon_pumpkin",
                           "icon_sphere",
                           "icon_shroom",
                           "icon_dig",
                           "icon_pepper",
                           "task_killAll",
                           "booster_magnet",
                           "booster_sword",
                           "booster_length",
                           "booster_secondLife",
                           "button",
                           "button_ad",
                           "panel",
                           "bar_back",
                           "leaderboard_row",
                           "input_field",
                           "skin_tile",
                           "mark_locked",
                           "mark_selected",
                           "mark_available",
                           "mark_selected_frame",
                           "outline_cat",
                           "preview_stage",
                           "panel_night",
                           "worm_cat",
                           "worm_vampire"};
    int w = 0, h = 0;
    window.drawableSize(w, h);
    // No SceneRenderer takes part here, so the viewport and the background have to be set by hand
    // before the painter starts.
    glViewport(0, 0, w, h);
    glClearColor(0.55f, 0.7f, 0.95f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    painter.begin(w, h);
    const int columns = 8;
    // At a width of 1280 a cell is 160 wide and, by the 0.75 below, 120 high. The 39 names fill
    // five rows, or 600 of the 720 pixels; a sixth row still fits, so the sheet has room for 48.
    const float cell = static_cast<float>(w) / columns;
    int i = 0;
    for (const char* name : names) {
        // Fills row by row: picture 9 lands in column 1 of row 1, at 160, 120.
        float x = static_cast<float>(i % columns) * cell, y = static_cast<float>(i / columns) * cell * 0.75f;
        render::PixelRect r{x + 10, y + 10, cell - 20, cell * 0.75f - 40};
        // Pictures that are wide by nature get a flatter box, 140 by 64 instead of 140 by 80 at
        // this size, so that they are not stretched upwards. rfind(..., 0) == 0 tests whether the
        // name begins with the given text.
        if (std::string(name).rfind("booster", 0) == 0 || std::string(name).rfind("button", 0) == 0 ||
            std::string(name) == "leaderboard_row" || std::string(name) == "input_field" ||
            std::string(name) == "bar_back" || std::string(name).rfind("worm_", 0) == 0)
            r = {x + 10, y + 30, cell - 20, cell * 0.4f};
        render::drawPicture(painter, name, r, glm::vec4(1));
        render::TextStyle t;
        t.size = 14;
        t.color = glm::vec4(0.1f, 0.1f, 0.2f, 1);
        // The name goes into the strip of 40 pixels that the box above leaves free at the foot of
        // the cell.
        painter.text(name, {x, y + cell * 0.75f - 28, cell, 20}, t);
        ++i;
    }
    painter.end();
    std::string error;
    return render::writeScreenshot(path, w, h, error) ? 0 : 1;
}

} // namespace

// The picture modes are looked for first, because the benchmark library would reject their
// arguments as unknown. A mode with too few arguments falls through to the library and ends with
// its error message.
int main(int argc, char** argv) {
    // `bench_render --object NAME FILE [WxH [YAW PITCH]]`: one level object alone (degrees).
    if (argc >= 4 && std::string(argv[1]) == "--object") {
        // Used when no size is given. sscanf leaves alone what it cannot read, so "800" changes
        // the width and keeps the height at 900.
        int w = 900, h = 900;
        if (argc >= 5)
            std::sscanf(argv[4], "%dx%d", &w, &h);
        float yaw = argc >= 6 ? static_cast<float>(std::atof(argv[5])) : 30.0f;
        float pitch = argc >= 7 ? static_cast<float>(std::atof(argv[6])) : 25.0f;
        return writeObject(argv[2], argv[3], w, h, yaw, pitch);
    }
    if (argc >= 3 && std::string(argv[1]) == "--pictures")
        return writePictureSheet(argv[2]);
    // `bench_render --gallery FILE [WxH]` writes a picture of every look instead.
    if (argc >= 3 && std::string(argv[1]) == "--gallery") {
        int w = 1600, h = 900;
        if (argc >= 4)
            std::sscanf(argv[3], "%dx%d", &w, &h);
        return writeGallery(argv[2], w, h);
    }
    benchmark::Initialize(&argc, argv);
    // A mistyped option ends the program here with an error and does not start a run with the
    // wrong settings.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#else

// Stands in when SDL's headers are not found: it says so and returns 0, so that a script running
// all benchmarks does not take it for a failure.
int main() {
    std::fprintf(stderr, "bench_render: built without the renderer library; nothing measured\n");
    return 0;
}

#endif
