# bash completion for cmdgen-cli

_cmdgen_cli() {
  local cur prev words cword
  _init_completion -s || return

  case $prev in
    -f | --template-file | -o | --output)
      _filedir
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
    -t | --template | -s | --start | -e | --end)
      return
      ;;
  esac

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W '-t --template -f --template-file -s --start -e --end
      --encoding --eol --lf -o --output -c --count -h --help --version' -- "$cur"))
  fi
} &&
  complete -F _cmdgen_cli cmdgen-cli
