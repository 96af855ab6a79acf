/*
 * Defines the destructor outside the class body, with the default member-by-member teardown.
 */
#include "foundation/Nullable.h"

Nullable::~Nullable() = default;
