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

# The windows. They build on the list framework's windows; the lists print
# through them by the interface the shell fills (InstalovatTiskSeznamu).
add_library(korbato_tisk_ui STATIC
  reports/ui/FoPrintAllDialog.cpp
  reports/ui/CisUserReports.cpp
  reports/ui/CisSestavyUser.cpp
)
target_link_libraries(korbato_tisk_ui PUBLIC korbato_tisk korbato_sestavy_ui korbato_framework_ui Qt6::Widgets)
