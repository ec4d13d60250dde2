# fish completion for cmdgen-cli

complete -c cmdgen-cli -f
complete -c cmdgen-cli -s t -l template -x -d 'The template'
complete -c cmdgen-cli -s f -l template-file -r -F -d 'Read the template from a file (- for standard input)'
complete -c cmdgen-cli -s s -l start -x -d 'Comma-separated start numbers, one per placeholder'
complete -c cmdgen-cli -s e -l end -x -d 'The end number of placeholder {1}'
complete -c cmdgen-cli -s n -l blocks -x -d 'The number of blocks, instead of an end number'
complete -c cmdgen-cli -l step -x -d 'What each placeholder grows by per block (comma-separated)'
complete -c cmdgen-cli -l format -x -a 'd x X 02d 03d 04x 04X ip4 mac mac-dash mac-cisco mac-huawei MAC MAC-DASH MAC-CISCO MAC-HUAWEI' -d 'How each placeholder is written (comma-separated)'
complete -c cmdgen-cli -l every -x -d 'How many blocks in a row each placeholder keeps its value (comma-separated)'
complete -c cmdgen-cli -l cycle -x -d 'How many values each placeholder takes before it starts again (comma-separated)'
complete -c cmdgen-cli -l values -x -d 'Placeholder {K} takes its values from the lines of a file (K=FILE)'
complete -c cmdgen-cli -l encoding -x -a 'utf-8 cp936 gbk utf8' -d 'How characters are told apart in the texts'
complete -c cmdgen-cli -s o -l output -r -F -d 'Write the blocks to a file (- for standard output)'
complete -c cmdgen-cli -l eol -x -a 'lf crlf' -d "Take the template as an editor's text file, with these line ends"
complete -c cmdgen-cli -l lf -d 'End each block with LF instead of CR LF'
complete -c cmdgen-cli -s c -l count -d 'Write no block; show how many blocks, lines and bytes'
complete -c cmdgen-cli -l no-progress -d 'Show no progress line on a terminal'
complete -c cmdgen-cli -s h -l help -d 'Show the help and exit'
complete -c cmdgen-cli -l version -d 'Show the version and exit'
