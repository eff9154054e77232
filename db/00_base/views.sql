/* The base tables have no list views; the views of each subsystem are in its own folder. */
