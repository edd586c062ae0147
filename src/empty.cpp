// Keeps a layer library linkable while its folder holds only headers.
