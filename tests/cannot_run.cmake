# The test that stands for a check that cannot run here, where that must
# fail (rotate_demo_cannot_run): it fails with what the check needs.
#
#   cmake -DMESSAGE=<what the check needs> -P cannot_run.cmake
message(FATAL_ERROR "${MESSAGE}")
