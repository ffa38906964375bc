#!/usr/bin/env bash
# qk: the suite for one user, started from any folder. The programs and help files lie in the
# installed suite (@LIB@); the user's program directory, made at the first start, holds links
# to them, the settings record, the drive map, the printer spool, the chart pictures and the
# data folder DATA. An install never touches that folder.
set -euo pipefail
lib='@LIB@'
data_home=${XDG_DATA_HOME:-}
# A data home that is not an absolute path is ignored, as the XDG base directories say.
case $data_home in /*) ;; *) data_home=$HOME/.local/share ;; esac
folder=$data_home/qk

usage() {
  cat <<TEXT
Usage: qk              start the master menu of the suite
       qk export ARGS  run QKEXPORT in your program directory (qk export --help)
       qk --help       this text;  qk --version  the release

Where everything lives:
  programs and help files  $lib
  your program directory   $folder
    settings record          $folder/QKSETUP2.CTL
    drive map                $folder/QKDRIVES.CFG
    printer spool            $folder/LPT1.PRN
    chart pictures           $folder/CHART001.PNG, ...
    data folder              $folder/DATA  (the data path \\DATA\\)
Your program directory is made at the first start (XDG_DATA_HOME, by default ~/.local/share,
chooses where); a later install or an uninstall leaves it as it is.
TEXT
}

# The user's program directory: made when missing, the links to the installed programs and
# help files renewed (links to files an install no longer has removed), the settings record and
# the drive map written only when there are none.
prepare() {
  # shellcheck source=suite-files.sh
  source "$lib/suite-files.sh"
  mkdir -p "$folder/DATA"
  local file link
  for file in "$lib"/QK[A-Z0-9]* "$lib"/*.HLP; do
    [ -e "$file" ] && ln -sfn "$file" "$folder/${file##*/}"
  done
  for link in "$folder"/*; do
    if [ -L "$link" ] && [ ! -e "$link" ]; then
      case $(readlink "$link") in "$lib"/*) rm -f "$link" ;; esac
    fi
  done
  local option=V
  [ -x "$lib/QKPORTA2" ] && option=M
  write_first_settings "$folder" "$option" '\DATA\'
  write_first_drive_map "$folder"
}

case ${1-} in
  --help | -h) usage ;;
  --version) echo "qk RELEASE 2.54" ;;
  export)
    shift
    prepare
    exec "$folder/QKEXPORT" "$@"
    ;;
  "")
    prepare
    cd "$folder"
    exec ./QKMMENU2
    ;;
  *)
    echo "qk: unknown argument '$1'" >&2
    echo "Try 'qk --help' for more information." >&2
    exit 2
    ;;
esac
