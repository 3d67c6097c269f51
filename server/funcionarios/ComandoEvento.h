#pragma once
// The eSocial event command: the owner data "e" + ten values, each closed by
// ";", that a record form sends with the apply of a record giving rise to an
// eSocial event (docs/server-methods.md, "eSocial event command"):
//
//   e<company>;<client>;<location>;<employee>;<event code>;<kind>;<record id>;0;<creator>;<receipt>;
//
// It runs after the rows of that apply were written, in the same
// transaction: a refused command fails the whole apply. It checks that the
// logged user may insert in the record's module (edit, for the end of a
// record: kind 3), that the ids belong
// together (the record is the client's employee's, was written by this
// apply, and the company and location are the client's), creates the event
// row in eSocial_Eventos (available for the transmission component) and
// links it to the record. A record stored already ended with its start or
// rectification (an absence typed with its end date) gets the end's event
// too, after the start's, in the same transaction: the end of a record this
// apply inserts needs no edit right. Each event code names its source by one
// entry of fFontesEvento().

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace vemo {
struct Delta;
}

namespace vemo::server {

class Session;

struct ComandoEvento {
    int iEmpresa = 0;
    int iCliente = 0;
    int iLocal = 0;
    int iFuncionario = 0;
    int iCodEvento = 0;
    int iTipo = 0;      // 1 start/initial, 2 rectification, 3 end
    int iRegistro = 0;  // the record's id
    int iReservado = 0; // always 0
    int iUsuCad = 0;    // the record's creator
    QString sRecibo;    // the rectified record's receipt (kind 2)

    bool operator==(const ComandoEvento&) const = default;
};

// The command of an owner data: nullopt when it is not one (it does not
// start with "e"); raises the user's message when it starts with "e" but is
// not ten values of the right form.
std::optional<ComandoEvento> fLeComandoEvento(const QString& sOwnerData);

// The source of the events of one code: the record's table and key column,
// the module whose rights it answers to, and the record's column holding
// its latest event. The table of a source that takes commands has
// ID_Cliente, ID_Funcionario, ID_Usu_Cad; a source that takes none (its
// events are derived by the server from the saved record: the trainings'
// S-2245, server/clientes/Treinamentos.h) has no event column.
// What a source's check finds of the record: the receipt the event carries
// (empty: none) and whether the record is stored ended.
struct ConfereEvento {
    QString sRecibo;
    bool bTerminado = false;
};

struct FonteEvento {
    int iCodEvento;
    QString sTabela;
    QString sChave;
    QString sColunaEvento;
    int iModulo;
    // The kinds of command this source takes.
    QList<int> tipos;
    // Checks that the record fits the kind (raising the refusal) and gives
    // what it found of the record; null: no checks.
    std::function<ConfereEvento(Session&, const ComandoEvento&)> fConfere;
};
const QList<FonteEvento>& fFontesEvento();
const FonteEvento* fFonteEvento(int iCodEvento);

// The company of a client's settings (its contract's ID_Empresa; 0 when
// none): the company an event of the client's records belongs to.
int fEmpresaCliente(Session& s, int iCliente);

// The module whose rights the event rows of a code answer to: their
// source's; 0 when the code has no source on this server.
int fModuloEvento(int iCodEvento);

// The condition (on eSocial_Eventos, unaliased) of an event row still
// available for sending: the transmission component has not taken it (no
// batch, Status 0 or 1) and it has no receipt.
QString fEventoDisponivel();

// Before a source's record is deleted (sTabela, the provider's update
// table): refused ("Exclusão não permitida: ...") when one of the record's
// event rows has left the state "available" (the transmission component
// took it, it was sent, or it has a receipt); else its event rows, with
// their additional data, are deleted in the apply's transaction. An event
// never sent goes with its record; a transmitted one is never lost.
void pExcluiEventosRegistro(Session& s, const QString& sTabela, int iRegistro);

// The provider hook: when the owner data is an event command of the
// provider's table, checks and runs it (see above). sTabela is the
// provider's update table.
void pExecComandoEvento(Session& s, const QString& sTabela, const QVariant& ownerData, const Delta& delta);

} // namespace vemo::server
