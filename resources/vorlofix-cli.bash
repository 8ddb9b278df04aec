# bash completion for vorlofix-cli
# Needs nothing from the bash-completion package, so that sourcing this file
# alone is enough.

_vorlofix_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()

  local i options=yes
  for ((i = 1; i < COMP_CWORD; i++)); do
    [[ ${COMP_WORDS[i]} == -- ]] && options=
  done

  if [[ $options ]]; then
    # bash splits "--mode=GK" into "--mode", "=" and "GK".
    if [[ $cur == = && ($prev == --mode || $prev == --jobs) ]]; then
      cur=
    elif [[ $prev == = && ${COMP_WORDS[COMP_CWORD - 2]} == --@(mode|jobs) ]]; then
      prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    if [[ $prev == -m || $prev == --mode ]]; then
      # The program takes a mode's name in any case; complete it as listed.
      local mode
      for mode in KK GK; do
        [[ ${mode,,} == "${cur,,}"* ]] && COMPREPLY+=("$mode")
      done
      return
    fi
    # A number of threads: nothing to offer, and no file either.
    [[ $prev == -j || $prev == --jobs ]] && return
    if [[ $cur == -* ]]; then
      mapfile -t COMPREPLY < <(compgen -W '--mode -m --check --quiet -q --jobs -j --help -h
        --version -V --' -- "$cur")
      return
    fi
  fi

  # In a completion, quote what needs it and end folders in "/".
  compopt -o filenames 2>/dev/null
  mapfile -t COMPREPLY < <(
    compgen -f -X '!*.[zZ][tT][qQ]' -- "$cur"
    compgen -d -- "$cur"
  )
}

complete -F _vorlofix_cli vorlofix-cli
