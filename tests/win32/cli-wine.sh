#!/usr/bin/env bash
# Runs cmdgen-cli.exe under Wine as if it were the Linux tool: its arguments,
# standard streams and exit status pass through. Started by cli-checks.sh,
# which sets up the session and names the program in CMDGEN_CLI_EXE.
# Usage: cli-wine.sh [ARGUMENT...]
exec env LC_ALL="$CMDGEN_WINE_LOCALE" wine "$CMDGEN_CLI_EXE" "$@"
