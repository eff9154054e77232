// Windows of the application core.
