// The toolkit's application, whose construction opens the platform: the
// display the windows go to.
#pragma once

#include <memory>

class QApplication;

// Constructs the application. Where the platform cannot be opened (no display
// reachable, no such platform plugin), the program ends there with one French
// line on the error output and status 1, instead of the toolkit's English
// message and abort. The toolkit's messages written during the construction
// are held back, and passed on once it succeeded.
std::unique_ptr<QApplication> OuvrirApplication(int& argc, char** argv);
