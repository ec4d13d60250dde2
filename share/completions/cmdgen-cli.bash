# bash completion for cmdgen-cli. Loaded by the bash-completion package, whose
# functions it uses; sourced without that package, it falls back to bash's
# own completion of file names.

_cmdgen_cli() {
  local cur prev words cword
  if declare -F _init_completion >/dev/null; then
    _init_completion -s || return
  else
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
  fi

  case $prev in
    -f | --template-file | -o | --output)
      if declare -F _filedir >/dev/null; then
        _filedir
      else
        COMPREPLY=($(compgen -f -- "$cur"))
      fi
      return
      ;;
    --values)
      # K=FILE: the file's name after the placeholder number.
      if [[ $cur == *=* ]]; then
        COMPREPLY=($(compgen -f -P "${cur%%=*}=" -- "${cur#*=}"))
      fi
      return
      ;;
    --encoding)
      COMPREPLY=($(compgen -W 'utf-8 cp936 gbk utf8' -- "$cur"))
      return
      ;;
    --eol)
      COMPREPLY=($(compgen -W 'lf crlf' -- "$cur"))
      return
      ;;
    --format)
      COMPREPLY=($(compgen -W 'd x X 02d 03d 04x 04X ip4 mac mac-dash mac-cisco mac-huawei MAC MAC-DASH MAC-CISCO MAC-HUAWEI' -- "$cur"))
      return
      ;;
    -t | --template | -s | --start | -e | --end | -n | --blocks | --step | --every | --cycle)
      return
      ;;
  esac

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W '-t --template -f --template-file -s --start -e --end
      -n --blocks --step --format --every --cycle --values --encoding --eol --lf -o --output -c --count
      --no-progress -h --help --version' -- "$cur"))
  fi
} &&
  complete -F _cmdgen_cli cmdgen-cli
