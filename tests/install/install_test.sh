#!/bin/sh
# Installs the build into a temporary DESTDIR and runs a script with the installed binary, from
# outside the source tree, on the installed content.
# usage: install_test.sh BUILD_DIR WORK_DIR
# Works in a folder of this run's own below WORK_DIR (another ctest in the build tree may run it
# at once), removed when the test passes.
set -eu
build=$1
work=$2/run.$$
rm -rf "$work"
mkdir -p "$work"
DESTDIR="$work/stage" cmake --install "$build" --prefix /opt/railrun > "$work/install.log"
root="$work/stage/opt/railrun"
for f in bin/railrun share/applications/org.railrun.Railrun.desktop \
  share/metainfo/org.railrun.Railrun.metainfo.xml share/icons/hicolor/256x256/apps/org.railrun.Railrun.png \
  share/railrun/content/scenes/RailYard.json share/railrun/assets/Sounds/horn.wav; do
  [ -f "$root/$f" ] || { echo "not installed: $f"; exit 1; }
done
printf 'scene RailYard\nrun 1\nexpect exists /Train == true\n' > "$work/yard.rrs"
cd "$work"
env -u RAILRUN_CONTENT_DIR "$root/bin/railrun" --headless --script yard.rrs --data-dir "$work/data"
# The installed content is what it reads: without the installed rail yard the same script fails.
rm "$root/share/railrun/content/scenes/RailYard.json"
if env -u RAILRUN_CONTENT_DIR "$root/bin/railrun" --headless --script yard.rrs --data-dir "$work/data" 2> "$work/err.txt"; then
  echo "the installed binary did not read the installed content"
  exit 1
fi

# A window run finds the installed modules (the start scene plays a movie). Without the movie
# module the movie is skipped with the reason; without the window module the binary says so and
# exits 2.
module="$root/lib/railrun/railrun-window.so"
movie="$root/lib/railrun/railrun-movie.so"
if [ -f "$build/railrun-window.so" ]; then
  [ -f "$module" ] || { echo "not installed: lib/railrun/railrun-window.so"; exit 1; }
  [ -f "$movie" ] || { echo "not installed: lib/railrun/railrun-movie.so"; exit 1; }
  printf 'frames 2\n' > "$work/one.rrs"
  SDL_VIDEODRIVER=offscreen env -u RAILRUN_CONTENT_DIR "$root/bin/railrun" --script one.rrs --data-dir "$work/data" \
    2> "$work/err.txt"
  if grep -q "did not load" "$work/err.txt"; then cat "$work/err.txt"; exit 1; fi
  rm "$movie"
  SDL_VIDEODRIVER=offscreen env -u RAILRUN_CONTENT_DIR "$root/bin/railrun" --script one.rrs --data-dir "$work/data" \
    2> "$work/err.txt"
  grep -q "the movie decoder did not load: railrun-movie.so" "$work/err.txt" ||
    { echo "no reason given for the missing movie module:"; cat "$work/err.txt"; exit 1; }
  rm "$module"
  status=0
  SDL_VIDEODRIVER=offscreen "$root/bin/railrun" --script one.rrs --data-dir "$work/data" 2> "$work/err.txt" || status=$?
  [ "$status" = 2 ] || { echo "without its module a window run exited $status, not 2"; exit 1; }
  grep -q "window backend did not load: railrun-window.so" "$work/err.txt" ||
    { echo "no reason given for the missing module:"; cat "$work/err.txt"; exit 1; }
fi
echo "installed and ran from $root"
cd /
rm -rf "$work"
