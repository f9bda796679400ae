#!/bin/sh
# Runs a test of an on-screen test program under a private X server of its own (xvfb-run picks a free display);
# listing the program's tests needs none.
case "$2" in
  --gtest_list_tests) exec "$@" ;;
esac
exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
