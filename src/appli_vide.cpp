// Keeps the application library non-empty while subsystems are added.
