#pragma once
// The rules of the ASO release dialog, without a screen: the command that
// rides on the attendance's apply as owner data, the release's checks in
// their order, and the eSocial check (which query, its statement with every
// value bound, and what the rows it reads decide).

#include "core/rules/UAtendASORegras.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace vemo::clinic {

// The dialog's modes (the Tag of DBRgpResultado).
enum ModoLiberacao : int {
    mlLiberar = 0,          // releases the certificate
    mlExcluirAtestado = 1,  // removes the certificate date
    mlDesligar = 2,         // records the dismissal
    mlExcluirDesligamento = 3,
};

// --- The release command ---------------------------------------------------------------------------------

// The attendance row's values the command carries; a null value is written
// empty, a date as dd/MM/yyyy whatever the locale.
struct ComandoLiberacao {
    int tipoExame = 0;
    int operacao = 0;     // the mode: 0 release, 1 certificate date removed, 2 dismissal, 3 dismissal date removed
    int resultado = 0;    // the fitness shown: 0 "Apto", 1 "Inapto"
    QString atendimento;  // the client's regime, "0" contract
    QVariant idEmpresa, idCliente, idLocal, idAtendimento, idUsuario;
    QString codigoEventos; // the eSocial result code
    QVariant idFuncionario, idAdmissao, idOcupacao, lotaNova;
    QVariant dtaInicio, idMapRisco, idLotacao, idCargo, idMedCoord;
    QVariant dtaDemissao;
};
// The kind's digit, the operation's, then the operation's values each
// followed by ";". Empty when no command goes: the result is "Inapto" or
// the attendance is not of a contract client.
QString fComandoLiberacao(const ComandoLiberacao& c);

// --- The release's checks (mode 0): core/rules/UAtendASORegras.h ---------------------------------------

// The dismissal's one check (mode 2).
RecusaLiberacao fVerificaDesligamento(const QDate& dtaDemissao);
// The question each mode asks before it goes on.
QString fPerguntaLiberacao(int iModo);
// The window title of a mode.
QString fTituloLiberacao(int iModo);

// Whether the dismissal date shows, and whether it may be changed.
bool fMostraDemissao(int iModo, int iTipoExame, int iStatus);
bool fHabilitaDemissao(int iModo, int iStatus);
// The eSocial check's status bound of a mode (-1 for a dismissal).
int fStatusEventos(int iModo);

// --- The eSocial check ----------------------------------------------------------------------------------------

struct DadosEventos {
    QString eSocial;       // the attendance's flag, "0" on
    int tipoExame = 0;
    bool toxicologico = false; // the exam list holds exam 17
    QVariant idCliente, idFuncionario, idAdmissao, idOcupacao, idAtendimento;
    QVariant idEvS2220, idEvS2221; // null: none
};

enum class ConsultaEventos {
    Nenhuma,      // nothing is read, nothing listed
    Pendentes,    // the employee's events this attendance has not generated yet
    DoAtendimento // the attendance's own events and its occupation
};
ConsultaEventos fEscolheConsultaEventos(const DadosEventos& d);

struct ComandoSQL {
    QString sql;
    QVariantMap valores; // the :name values, bound
};
// The statement of the query chosen (empty for Nenhuma).
ComandoSQL fSQLEventos(const DadosEventos& d);

struct DecisaoEventos {
    QString resultado = QStringLiteral("0");
    QStringList linhas; // the message's lines; not empty: the confirm stops
    bool bloqueia() const { return !linhas.isEmpty(); }
    QString mensagem() const { return linhas.join(u'\n'); }
};
// What the rows of the query decide: for Pendentes one row per code found
// (column codEvento), for DoAtendimento the one row (none: no row found).
// iStatus: the own events list from above it (1, or -1 for a dismissal).
DecisaoEventos fDecideEventos(const DadosEventos& d, int iStatus, const QList<QVariantMap>& linhas);

} // namespace vemo::clinic
