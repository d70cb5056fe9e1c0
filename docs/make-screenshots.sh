#!/bin/sh
# Takes the windowed game's screenshots in docs/ under a virtual display:
# the menu, a match with bots and plume ribbons, and the win screen, each at
# 1280x720 and 720x1280, the off-screen arrows in a match, a simulated advertisement, plus
# the rate pop-up, the line-up of every look and the sheet of interface pictures, the skins shop and the skin
# unlock offer in both sizes (when bench_render is built). Needs Xvfb and the sqlite3 command (to start from level 2 with the
# tutorial done).
#
#   sh docs/make-screenshots.sh [BUILD_DIR] [all|levels|objects|pause|summary]
#
# "levels" takes only the pictures of a cloud level and a prey level, "objects"
# only the ten level objects early in a match (OBJECT_AFTER seconds, 3 unless set), "pause"
# only the settings and pause screens and a match (and its off-screen arrows) in
# the colour-blind-safe palette;
# "summary" only the match display with name tags and the win and lose summaries.
set -e
BUILD=${1:-build}
WHAT=${2:-all}
ORBIT="$BUILD/orbit"
DOCS=$(dirname "$0")
[ -x "$ORBIT" ] || { echo "no $ORBIT: build the orbit target first"; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 1; }
command -v sqlite3 >/dev/null || { echo "sqlite3 is not installed"; exit 1; }

n=90
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1920x1920x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null' EXIT
i=0
while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
export DISPLAY=":$n" LIBGL_ALWAYS_SOFTWARE=1

WORK=$(mktemp -d)
trap 'kill $XVFB 2>/dev/null; rm -rf "$WORK"' EXIT

# More bots, plume ribbons, a short points goal and no booster offers.
cat > "$WORK/config.json" <<'JSON'
{"settingsByNumber": {"settingsList": [
  {"number": 2, "botAmount": 12, "botSpeed": 2.7, "goal": 1, "goalAmount": 14, "swordsAmount": 3, "shroomsAmount": 3, "digAmount": 2, "suicideBotBrains": false, "stupidBots": true, "botsEvadePowerups": false, "splatoonMode": true}],
 "defaultForOtherLevelLaps": {"number": 0, "botAmount": 12, "botSpeed": 2.7, "goal": 1, "goalAmount": 14, "swordsAmount": 3, "shroomsAmount": 3, "digAmount": 2, "suicideBotBrains": false, "stupidBots": true, "botsEvadePowerups": false, "splatoonMode": true}},
 "generalSettings": {"playerSpeed": 3.3, "showTaskWindow": true, "pointsPrefabName": "spherePoint", "levelToStartShowTimeUI": 99, "levelToStartOfferBoosters": 99, "timeAfterLevelStartToShowTimeUI": 600}}
JSON

# A data folder at level 2 (the banana) with the tutorial done; $EXTRA_PREFS
# adds rows (the skin shots start at other level numbers with owned skins).
LEVEL_NUMBER=2
EXTRA_PREFS=""
fresh() {
    rm -rf "$WORK/data"
    mkdir -p "$WORK/data"
    sqlite3 "$WORK/data/prefs.sqlite3" \
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN ('int','float','string')), value);
         INSERT INTO prefs VALUES('currentLevel','int',1),('currLvlSdk','int',$LEVEL_NUMBER),('TUTORIAL_BEATEN','int',1)$EXTRA_PREFS;"
}

# A shorter goal against fewer bots, for the win screen.
sed -e 's/"botAmount": 12/"botAmount": 4/g' -e 's/"goalAmount": 14/"goalAmount": 5/g' \
    "$WORK/config.json" > "$WORK/easy.json"

# shot NAME SIZE AFTER CLICKS CONFIG SEED WANTED [options]: takes the picture
# and keeps it when the state report matches WANTED (a grep pattern).
shot() {
    name=$1 size=$2 after=$3 clicks=$4 config=$5 seed=$6 wanted=$7
    shift 7
    fresh
    ORBIT_CLICK="$clicks" ORBIT_STATE_FILE="$WORK/state.json" "$ORBIT" --data-dir "$WORK/data" \
        --remote-config "$WORK/$config" --seed "$seed" --size "$size" \
        --screenshot "$WORK/shot.png" --after "$after" "$@" 2>"$WORK/log.txt" ||
        { cat "$WORK/log.txt"; exit 1; }
    grep -q "$wanted" "$WORK/state.json" || return 1
    mv "$WORK/shot.png" "$DOCS/$name-$size.png"
    echo "wrote $DOCS/$name-$size.png"
}

# Tries seeds until the wanted moment is caught.
take() {
    name=$1 size=$2 after=$3 clicks=$4 config=$5 wanted=$6
    shift 6
    for seed in 21 11 4 7 9 13 17 23; do
        shot "$name" "$size" "$after" "$clicks" "$config" "$seed" "$wanted" "$@" && return 0
    done
    echo "no seed caught $wanted for $name-$size"
    return 1
}

if [ "$WHAT" = all ]; then
for size in 1280x720 720x1280; do
    take menu "$size" 3 "" config.json '"MenuUI"' || true
    take match "$size" 6 "StartGameButton@1" config.json '"InGameUI"' --autopilot || true
    take win "$size" 40 "StartGameButton@1" easy.json '"WinScreenUI"' --autopilot || true
done
# Off-screen arrows at the screen edges during a match full of power-ups (so
# that praise texts pop up too).
sed -e 's/"swordsAmount": 3/"swordsAmount": 40/g' -e 's/"shroomsAmount": 3/"shroomsAmount": 40/g' \
    "$WORK/config.json" > "$WORK/power.json"
take arrows 1280x720 3 "StartGameButton@1" power.json '"InGameUI"' --autopilot || true
take arrows 720x1280 5 "StartGameButton@1" power.json '"InGameUI"' --autopilot || true
# The rate pop-up at the start of the session's second level, four stars tapped.
for size in 1280x720 720x1280; do
    take rate "$size" 46 "StartGameButton@1,NextLevelButton@40,RateStar4@44" easy.json '"rateStars":4' --autopilot ||
        true
done
# A rewarded advertisement (the second chance after a death), eight seconds long.
export ORBIT_AD_SECONDS=8
for after in 7 10 13; do
    take advertisement 1280x720 "$after" "StartGameButton@1,SecondChanceButton@2" config.json \
        '"advertisement":true' --autopilot && break
done
unset ORBIT_AD_SECONDS

# The skins shop at level number 12 (three skins reachable, the third worn,
# the second still to unlock), and the unlock offer after winning level
# number 5, the end of the first block of five levels.
LEVEL_NUMBER=12 EXTRA_PREFS=",('SS_DATA','string','20300000000')"
for size in 1280x720 720x1280; do
    take shop "$size" 2.5 "ShopButton@1" config.json '"ShopUI"' || true
done
sed -e 's/"number": 2,/"number": 5,/' "$WORK/easy.json" > "$WORK/easy5.json"
LEVEL_NUMBER=5 EXTRA_PREFS=""
for size in 1280x720 720x1280; do
    take unlock "$size" 14 "StartGameButton@1" easy5.json '"SkinOpenWindow"' --autopilot || true
done
LEVEL_NUMBER=2

if [ -x "$BUILD/bench/bench_render" ]; then
    "$BUILD/bench/bench_render" --gallery "$DOCS/looks.png" 1600x900 && echo "wrote $DOCS/looks.png"
    "$BUILD/bench/bench_render" --pictures "$DOCS/pictures.png" && echo "wrote $DOCS/pictures.png"
fi
fi

# The settings screen (opened from the menu, the safe palette chosen), the
# pause screen during a match, and a match in the colour-blind-safe palette.
if [ "$WHAT" = all ] || [ "$WHAT" = pause ]; then
for size in 1280x720 720x1280; do
    take settings "$size" 2.5 "MenuSettingsButton@1,SettingsPaletteButton@1.5" config.json '"SettingsUI"' || true
    take pause "$size" 4 "StartGameButton@1,PauseButton@3" config.json '"PauseUI"' --autopilot || true
done
EXTRA_PREFS=",('SafePalette','int',1)"
take match-safe-palette 1280x720 6 "StartGameButton@1" config.json '"InGameUI"' --autopilot || true
# The off-screen arrows in the safe palette: each wears a colour of it.
for size in 1280x720 720x1280; do
    take arrows-safe-palette "$size" 6 "StartGameButton@1" config.json '"InGameUI"' --autopilot || true
done
EXTRA_PREFS=""
[ "$WHAT" = pause ] && exit 0
fi

# The in-match display and name tags, and the end screens' match summaries: a
# won match on the short goal, and one lost to the bots (the player's worm
# left standing still while they collect).
if [ "$WHAT" = all ] || [ "$WHAT" = summary ]; then
for size in 1280x720 720x1280; do
    take display "$size" 4 "StartGameButton@1" config.json '"InGameUI"' --autopilot || true
    take summary-win "$size" 40 "StartGameButton@1" easy.json '"WinScreenUI"' --autopilot || true
    take summary-lose "$size" 40 "StartGameButton@1" easy.json '"LoseScreenUI"' || true
done
fi
[ "$WHAT" = summary ] && exit 0

# A cloud level (the floating island) and a prey level (the tree stump):
# the two extra scenes as the level order, a points goal and six bots.
sed -e 's/"botAmount": 12/"botAmount": 6/g' -e 's/"goalAmount": 14/"goalAmount": 30/g' \
    -e 's/"splatoonMode": true/"splatoonMode": false/g' \
    -e 's/^ "generalSettings"/ "levelsSettings": {"defaultLevels": [{"name": "Island_abstract", "scale": 1.0}, {"name": "Stump_abstract", "scale": 1.0}]},\n "generalSettings"/' \
    "$WORK/config.json" > "$WORK/levels.json"
# freshAt INDEX: a data folder at that index of the level order (number 2).
freshAt() {
    rm -rf "$WORK/data"
    mkdir -p "$WORK/data"
    sqlite3 "$WORK/data/prefs.sqlite3" \
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN ('int','float','string')), value);
         INSERT INTO prefs VALUES('currentLevel','int',$1),('currLvlSdk','int',2),('TUTORIAL_BEATEN','int',1);"
}
# levelShot NAME INDEX SIZE AFTER SEED SCENE
levelShot() {
    freshAt "$2"
    ORBIT_CLICK="StartGameButton@1" ORBIT_STATE_FILE="$WORK/state.json" "$ORBIT" --data-dir "$WORK/data" \
        --remote-config "$WORK/levels.json" --seed "$5" --size "$3" --screenshot "$WORK/shot.png" \
        --after "$4" --autopilot 2>"$WORK/log.txt" || { cat "$WORK/log.txt"; exit 1; }
    grep -q "\"$6\".*InGameUI" "$WORK/state.json" || { echo "no match on $6 for $1-$3"; return 1; }
    mv "$WORK/shot.png" "$DOCS/$1-$3.png"
    echo "wrote $DOCS/$1-$3.png"
}
[ "$WHAT" = levels ] || [ "$WHAT" = all ] || [ "$WHAT" = objects ] || exit 0
if [ "$WHAT" != objects ]; then
levelShot cloud 0 720x1280 11 11 Island_abstract || true
levelShot cloud 0 1280x720 8 11 Island_abstract || true
levelShot prey 1 720x1280 10 23 Stump_abstract || true
levelShot prey 1 1280x720 6 22 Stump_abstract || true
fi

# The ten level objects: each seen whole from a side that shows what it is
# (docs/object-NAME-SIZE.png, when bench_render is built), and each in a match
# early on, few bots and no ribbons (docs/level-NAME-SIZE.png).
[ "$WHAT" = all ] || [ "$WHAT" = objects ] || exit 0
if [ -x "$BUILD/bench/bench_render" ]; then
    # name, yaw and pitch of the view in degrees
    for view in "apple 30 25" "banana 30 25" "cola 30 45" "duck -70 18" "egypt 15 18" "head 25 8" \
        "ufo 30 25" "clock 20 10" "pizzaflat 30 45" "earthflat 30 45"; do
        set -- $view
        scene=$(echo "$1" | sed -e 's/^ufo$/UFO/' -e 's/flat$/Flat/' -e 's/^./\U&/')_abstract
        for size in 1280x720 720x1280; do
            "$BUILD/bench/bench_render" --object "$scene" "$DOCS/object-$1-$size.png" "$size" "$2" "$3" &&
                echo "wrote $DOCS/object-$1-$size.png"
        done
    done
fi
sed -e 's/"botAmount": 12/"botAmount": 3/g' -e 's/"splatoonMode": true/"splatoonMode": false/g' \
    -e 's/^ "generalSettings"/ "levelsSettings": {"defaultLevels": [{"name": "Apple_abstract", "scale": 1.0}, {"name": "Banana_abstract", "scale": 1.0}, {"name": "Cola_abstract", "scale": 1.0}, {"name": "Duck_abstract", "scale": 1.0}, {"name": "Egypt_abstract", "scale": 1.0}, {"name": "Head_abstract", "scale": 1.0}, {"name": "UFO_abstract", "scale": 1.0}, {"name": "Clock_abstract", "scale": 1.0}, {"name": "PizzaFlat_abstract", "scale": 1.0}, {"name": "EarthFlat_abstract", "scale": 1.0}]},\n "generalSettings"/' \
    "$WORK/config.json" > "$WORK/levels.json"
i=0
for scene in Apple Banana Cola Duck Egypt Head UFO Clock PizzaFlat EarthFlat; do
    name=$(echo "$scene" | tr 'A-Z' 'a-z')
    for size in 1280x720 720x1280; do
        levelShot "level-$name" "$i" "$size" "${OBJECT_AFTER:-3}" 11 "${scene}_abstract" || true
    done
    i=$((i + 1))
done
