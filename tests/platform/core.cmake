# Tests of the platform core (time, tweens, events, stores).
lectern_add_test(tst_clock SOURCES tst_clock.cpp DEPENDS lectern-core)
lectern_add_test(tst_events SOURCES tst_events.cpp DEPENDS lectern-core)
lectern_add_test(tst_localstore SOURCES tst_localstore.cpp DEPENDS lectern-core)
lectern_add_test(tst_httploader SOURCES tst_httploader.cpp DEPENDS lectern-core Qt6::Network)
lectern_add_test(tst_filerelay SOURCES tst_filerelay.cpp DEPENDS lectern-core Qt6::Network)
target_include_directories(tst_filerelay PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
