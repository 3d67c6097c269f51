#pragma once
// The exam results' search (TFrmResultadoExames): the statement of a search
// from its filters, every value bound.

#include "UAtendLiberarASORegras.h"

#include <QDate>
#include <QString>

namespace vemo::clinic {

// The exams of the attendances with their attendance, company, employee,
// product, workplace, position and site; no WHERE.
QString fSQLResultadoExames();

struct FiltroResultados {
    int idCliente = 0;        // the company chosen; 0: any
    int idFuncionario = 0;    // the employee chosen; 0: any
    bool exameMedico = false; // "Incluir Exame Médico": the medical exams (ids up to 7) too
    QDate inicial;            // invalid: not set ("Selecione »")
    QDate final;
    bool deveLaudo = false;   // "Deve Laudo"
    int resultado = 0;        // 0 "Não Realizado", 1 "Solicitado", 2 "Normal", 3 "Alterado"
};

struct PesquisaResultados {
    QString recusa;     // not empty: the message shown; nothing is searched
    ComandoSQL comando; // the statement (ordered by the employee's name) and its values
};

// The search of the filters: company, employee, the medical exams left out
// unless asked, the registration dates (both or none; equal dates are one
// day), the report flag and always the result.
PesquisaResultados fPesquisaResultados(const FiltroResultados& f);

} // namespace vemo::clinic
