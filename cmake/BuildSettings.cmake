# Addresses that belong to the build, not to the code: a provider builds its own app with its own.
set(LECTERN_DEFAULT_HOST "https://learn.example.com" CACHE STRING "Default hosting server")
set(LECTERN_STREAMING_SERVICE "rtmp://stream.example.com/eos/" CACHE STRING "Hosted streaming service (its application is eos)")
set(LECTERN_SUPPORT_MAILBOX "support@example.com" CACHE STRING "Support mailbox")
set(LECTERN_WEBSITE "https://www.example.com" CACHE STRING "Provider's website")

configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in
               ${PROJECT_BINARY_DIR}/generated/BuildSettings.h @ONLY)
