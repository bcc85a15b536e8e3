// Failures of the computation. Every failure carries one message text
// (UTF-8) that the user sees in the error box.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace pension {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A typed text that is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

class EExternal : public Exception {
public:
    using Exception::Exception;
};

class EMathError : public EExternal {
public:
    using EExternal::EExternal;
};

// A floating-point result too large for its destination.
class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Débordement en virgule flottante") {}
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Division par zéro en virgule flottante") {}
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Opération en virgule flottante incorrecte") {}
};

// Underflow is silent in this program; the class exists for completeness of
// the hierarchy and is never raised.
class EUnderflow : public EMathError {
public:
    EUnderflow() : EMathError("Débordement inférieur flottant") {}
};

// The text of the default error box: the message, followed by a period when
// it does not already end in a period or in a character below it.
std::string TexteBoiteErreur(std::string_view message);

} // namespace pension
