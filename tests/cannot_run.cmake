# The test that stands for a check that cannot run under CI: it fails with
# what that check needs.
#
#   cmake -DMESSAGE=<what the check needs> -P cannot_run.cmake
message(FATAL_ERROR "${MESSAGE}")
