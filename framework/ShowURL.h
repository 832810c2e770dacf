#pragma once

#include <QString>

// Opens the address with the user's default handler for it (the web browser).
void ShowURL(const QString& address);
