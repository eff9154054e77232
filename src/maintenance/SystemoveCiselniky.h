#pragma once
// The system codebooks (rights modules and actions, the default rights list,
// VAT designations and rates, modules, legal forms, payment types, financial
// operation types) are refilled from a script built into the program: one
// statement per line, each ending with "^". The same script fills a new
// database when it is built.

#include <QStringList>

#include <functional>

class Databaze;

QStringList SkriptSystemovychCiselniku();

// Runs the script in one write transaction; prubeh(pozice, maximum) is called
// before each line. Any error rolls the whole refill back and passes on.
void NaplnitSystemoveCiselniky(const Databaze& db, const std::function<void(int, int)>& prubeh = {});
