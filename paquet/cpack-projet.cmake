# Read by cpack before it makes the packages. Each Debian package's summary
# is the first line of its own description: without a summary for the
# project, CPack puts none before it.
unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
