#pragma once
// The instalments of a plan and the working days their due dates fall on:
// the titles' plans (server/financeiro) and the invoicing's (server/comercial)
// both lay their instalments out by these.

#include "platform/data/Currency.h"

#include <QDate>

namespace vemo::server {

// Whether the day is a working day: not a Saturday or Sunday and not one of
// the national holidays of fixed date.
bool fDiaUtil(const QDate& d);

// The due date moved off a non-working day: 0 keeps it, 1 moves forward and
// 2 back to the nearest working day.
QDate fAjustaDiaUtil(const QDate& d, int iDiaNaoUtil);

struct ParcelaPlano {
    int iParcela = 0;
    QDate dVencimento;
    Currency vParcela;
};

} // namespace vemo::server
