#include "UCta_Pagar.h"

#include "moc_UCta_Pagar.cpp"
