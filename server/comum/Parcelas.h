#pragma once
// The instalments of a plan and the working days their due dates fall on:
// the titles' plans (server/financeiro) and the invoicing's (server/comercial)
// both lay their instalments out by these (the calendar of working days,
// fDiaUtil and fAjustaDiaUtil, is the program's too: core/rules/UDatas.h).

#include "core/rules/UDatas.h"
#include "platform/data/Currency.h"

#include <QDate>

namespace vemo::server {

using vemo::fAjustaDiaUtil;
using vemo::fDiaUtil;

struct ParcelaPlano {
    int iParcela = 0;
    QDate dVencimento;
    Currency vParcela;
};

} // namespace vemo::server
