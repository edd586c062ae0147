#!/bin/sh
# The test import program: answers with what the import's settings (NASTIMP.nastaveni) hold,
# line for line; "exit=N" ends with code N, "wait" waits to be stopped, "echo" answers with
# the request's own lines and header, so a test sees what it was handed.
request="$1"
answer="$2"
settings=$(sed -n 's/^import_nastaveni=//p' "$request")
case "$settings" in
exit=*) exit "${settings#exit=}" ;;
wait) exec sleep 10 ;;
echo)
    {
        echo "TAVRO-IMPORT-ODPOVED 1"
        grep -E '^(line|poznamka|druh)=' "$request"
    } >"$answer"
    exit 0 ;;
esac
{
    echo "TAVRO-IMPORT-ODPOVED 1"
    printf '%b\n' "$settings"
} >"$answer"
