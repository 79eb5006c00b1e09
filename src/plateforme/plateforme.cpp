// Placeholder so the platform library always has a source.
