#pragma once
#include <QString>

// The stored form of a password: the text in Windows-1250, SHA-256, the first
// 16 bytes as 32 upper-case hexadecimal digits.
QString HashHesla(const QString& heslo);
