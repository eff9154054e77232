# Report printing: catalogue, dispatch, variables, the selection dialog, user
# templates and SQL reports.

# The logic: no widgets.
add_library(korbato_tisk STATIC
  reports/TiskSestav.cpp
  reports/TiskHlaseni.cpp
  reports/UzivatelskeSestavy.cpp
)
target_link_libraries(korbato_tisk PUBLIC korbato_core korbato_sestavy)
target_compile_options(korbato_tisk PRIVATE -Wall -Wextra)

# The windows. They build on the list framework of korbato_ui, and the lists
# of korbato_ui print through them (static libraries may refer to each other).
add_library(korbato_tisk_ui STATIC
  reports/ui/FoPrintAllDialog.cpp
  reports/ui/CisUserReports.cpp
  reports/ui/CisSestavyUser.cpp
)
target_link_libraries(korbato_tisk_ui PUBLIC korbato_tisk korbato_sestavy_ui korbato_ui Qt6::Widgets)
target_link_libraries(korbato_ui PUBLIC korbato_tisk_ui)
