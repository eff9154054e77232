# Report printing: catalogue, dispatch, variables, the selection dialog, user
# templates and SQL reports. Filled in with the dispatch.
