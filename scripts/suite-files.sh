# The files of a program directory that belong to its user, written only where none is there yet
# (an install or a start never replaces the user's settings or drive map). Sourced by
# install.sh and by the qk command.

# QKSETUP2.CTL in folder $1 with option letter $2 and data path $3 (none when empty): tag, 10
# reserved blanks, hand-over "@", the path start, the option letter, a blank, text scheme 0,
# graphics scheme 1, 10 blanks, index stamp 0 (two zero bytes), the path right-aligned in
# positions 33-56, 8 blanks.
write_first_settings() {
  local dest=$1 option=$2 path=${3-}
  [ -e "$dest/QKSETUP2.CTL" ] && return 0
  local start
  start=$(printf "\\$(printf '%03o' $((57 - ${#path})))")
  {
    printf 'QKC2          @%s%s 01          ' "$start" "$option"
    printf '\000\000'
    printf '%24s' "$path"
    printf '%8s' ''
  } > "$dest/.QKSETUP2.CTL.new"
  mv "$dest/.QKSETUP2.CTL.new" "$dest/QKSETUP2.CTL"
}

# A commented QKDRIVES.CFG in folder $1.
write_first_drive_map() {
  local dest=$1
  [ -e "$dest/QKDRIVES.CFG" ] && return 0
  cat > "$dest/QKDRIVES.CFG" <<'MAP'
# Drive map of the suite: one line per drive letter, LETTER=/host/folder.
# C: is the program directory unless a line here names another folder for it.
# A letter without a line does not exist. Examples:
# A=/media/floppy
# D=/home/user/stocks
MAP
}
