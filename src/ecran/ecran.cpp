// Placeholder so the screen library always has a source.
