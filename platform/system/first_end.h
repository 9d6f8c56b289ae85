#pragma once

class ChildProcess;

// Blocks until one of two started programs has ended; it may be either, and both may have.
void WaitForFirstEnd(ChildProcess& one, ChildProcess& other);
