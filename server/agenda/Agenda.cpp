#include "Agenda.h"

#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

const QString kUsuarios = QStringLiteral("TDMUsuarios");

// A detail row of an appointment: one row per appointment, by its id.
ProviderDef detalhe(const char* nome, const char* tabela)
{
    return tableProvider(QString::fromLatin1(nome), QString::fromLatin1(tabela), QStringLiteral("ID_Compromisso"));
}

// The commercial desk's follow-ups: the appointments that concern a person,
// under the rights of its sales actions (menu 3, module 306).
constexpr int kMenuFollowUp = 3;
constexpr int kModuloFollowUp = 306;

// Whether the logged user may do the operation on a stored appointment: its
// owner and its creator view and change it, whoever holds the sales actions'
// right does the same with a follow-up (an appointment that concerns a
// person); the program deletes only follow-ups, from the commercial desk.
// An appointment that does not exist is nobody's. Refused, the refusal says
// why: the sales actions' box missing, another user's appointment, an own
// appointment that is no follow-up deleted, or an appointment gone.
void confereAlcance(Session& s, QSqlDatabase& db, const QVariant& id, int operacao)
{
    const PgResult r = !id.isValid() || id.isNull()
                           ? PgResult()
                           : pgExec(db,
                                    QStringLiteral("SELECT ID_Proprietario, ID_Usu_Cad, ID_Pessoa FROM Compromissos"
                                                   " WHERE ID_Compromisso = $1"),
                                    {id.toLongLong()});
    if (r.rowCount() == 0)
        raiseUserMessage(QStringLiteral("Este compromisso não existe mais: foi excluído."));
    const int usuario = s.user().id;
    const bool seu = usuario != 0
                     && ((!r.isNull(0, 0) && r.value(0, 0).toInt() == usuario)
                         || (!r.isNull(0, 1) && r.value(0, 1).toInt() == usuario));
    if (seu && operacao != opExcluir)
        return;
    if (!r.isNull(0, 2)) {
        checkRight(s, kMenuFollowUp, kModuloFollowUp, operacao);
        return;
    }
    if (seu)
        raiseUserMessage(QStringLiteral("Somente um follow-up, o compromisso de uma pessoa, é excluído. Um compromisso"
                                        " é encerrado pelo seu Status."));
    raiseUserMessage(QStringLiteral("Este compromisso é de outro usuário: somente o seu proprietário e quem o incluiu"
                                    " o consultam e alteram."));
}

// In an apply, the appointment as the apply's transaction sees it (a new
// one saved with its rows in the same unit of work); in a read, as stored.
void confereCompromisso(Session& s, const QVariant& id, int operacao, bool leitura = false)
{
    confereAlcance(s, leitura ? s.connection(DbRole::Reader) : s.database(DbRole::Client), id, operacao);
}

// The appointment an expense or text row belongs to: written as the
// appointment itself is changed.
void confereDetalheCompromisso(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    const LinhaDelta l(delta, row);
    confereCompromisso(s, l.chave("ID_Compromisso"), opAlterar);
    if (row.state == RowState::Modified && l.alterado("ID_Compromisso"))
        confereCompromisso(s, l.novo("ID_Compromisso"), opAlterar);
}

// A read by an appointment's id: refused when the row is not the user's.
BeforeRead leituraCompromisso()
{
    return [](Session& s, const QStringList& names, const QList<QVariant>& values) {
        qsizetype at = -1;
        for (qsizetype k = 0; at < 0 && k < names.size(); ++k) {
            if (names[k].compare(QStringLiteral("ID_Compromisso"), Qt::CaseInsensitive) == 0)
                at = k;
        }
        const QVariant id = at >= 0 ? values.value(at) : QVariant();
        if (!id.isValid() || id.isNull())
            return;
        const PgResult existe = pgExec(s.connection(DbRole::Reader),
                                       QStringLiteral("SELECT 1 FROM Compromissos WHERE ID_Compromisso = $1"),
                                       {id.toLongLong()});
        if (existe.rowCount() > 0)
            confereCompromisso(s, id, opConsultar, true);
    };
}

QDate dataArg(const Args& args, int i)
{
    const QDate d = QDate::fromString(argText(args, i).trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw DatabaseError(QStringLiteral("Data inválida: %1").arg(argText(args, i)));
    return d;
}

QTime horaArg(const Args& args, int i)
{
    const QString texto = argText(args, i).trimmed();
    QTime t = QTime::fromString(texto, QStringLiteral("HH:mm"));
    if (!t.isValid())
        t = QTime::fromString(texto, QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        throw DatabaseError(QStringLiteral("Hora inválida: %1").arg(texto));
    return t;
}

// fAdia_Lembrete(iID_Compromisso, sDta_Lembrete "dd/mm/yyyy", sHora_Lembrete
// "hh:mm"): moves the reminder of one of the logged user's open
// appointments; false when no such appointment was changed.
Args fAdia_Lembrete(Session& s, const Args& args)
{
    const QDate data = dataArg(args, 1);
    const QTime hora = horaArg(args, 2);
    const PgResult r = pgExec(s.database(DbRole::Client),
                              QStringLiteral("UPDATE Compromissos SET Dta_Lembrete = CAST($2 AS date),"
                                             " Hora_Lembrete = CAST($3 AS time)"
                                             " WHERE ID_Compromisso = $1 AND ID_Proprietario = $4 AND Status < 3"),
                              {argInt(args, 0), data.toString(Qt::ISODate), hora.toString(QStringLiteral("HH:mm:ss")),
                               s.user().id});
    return {Value::boolean(r.affectedRows() > 0)};
}

// fDescarta_Lembretes(sIDs): switches off the reminders of the listed
// appointments of the logged user, all in the call's one transaction; the
// number of appointments changed.
Args fDescarta_Lembretes(Session& s, const Args& args)
{
    const QList<int> ids = idsCompromissos(argText(args, 0));
    qint64 alterados = 0;
    for (int id : ids) {
        const PgResult r = pgExec(s.database(DbRole::Client),
                                  QStringLiteral("UPDATE Compromissos SET Lembrete = 1, Dta_Lembrete = NULL,"
                                                 " Hora_Lembrete = NULL WHERE ID_Compromisso = $1"
                                                 " AND ID_Proprietario = $2"),
                                  {id, s.user().id});
        alterados += r.affectedRows();
    }
    return {Value::int32(int(alterados))};
}

} // namespace

QList<int> idsCompromissos(const QString& lista)
{
    QList<int> ids;
    static const QRegularExpression separador(QStringLiteral("[;,]"));
    for (const QString& parte : lista.split(separador, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = parte.trimmed().toInt(&ok);
        if (!ok)
            throw DatabaseError(QStringLiteral("Compromisso inválido: %1").arg(parte.trimmed()));
        ids << id;
    }
    return ids;
}

void registerAgenda(Registry& registry)
{
    ProviderDef compromissos =
        tableProvider(QStringLiteral("DspCompromissos"), QStringLiteral("Compromissos"), QStringLiteral("ID_Compromisso"));
    // Its statement by id only: a client's text would read anyone's.
    compromissos.allowCommandText = false;
    compromissos.beforeRead = leituraCompromisso();
    // A new appointment is its creator's (the apply writes the logged user
    // as its ID_Usu_Cad, and the creator never changes); a stored one is
    // changed by its owner or its creator, a follow-up also with the sales
    // actions' right, which alone deletes one. An appointment's expense and
    // text rows are its own: they go with it, in the same transaction.
    compromissos.beforeUpdateRow = [](Session& s, const QVariant&, const Delta& delta, DeltaRow& row) {
        const LinhaDelta l(delta, row);
        if (row.state == RowState::Modified) {
            confereCompromisso(s, l.chave("ID_Compromisso"), opAlterar);
            if (l.alterado("ID_Usu_Cad") && !userRights(s).supervisor())
                raiseUserMessage(fMsgSomenteSupervisor());
            return;
        }
        if (row.state != RowState::Deleted)
            return;
        const QVariant id = l.chave("ID_Compromisso");
        confereCompromisso(s, id, opExcluir);
        for (const char* tabela : {"Comp_Ad", "Comp_Obs"})
            pgExec(s.database(), QStringLiteral("DELETE FROM %1 WHERE ID_Compromisso = $1").arg(QLatin1String(tabela)),
                   {id});
    };
    registry.addProvider(kUsuarios, compromissos);
    for (ProviderDef p : {detalhe("DspComp_Ad", "Comp_Ad"), detalhe("DspComp_Obs", "Comp_Obs")}) {
        p.allowCommandText = false;
        p.beforeRead = leituraCompromisso();
        p.beforeUpdateRow = confereDetalheCompromisso;
        registry.addProvider(kUsuarios, p);
    }

    // The people an appointment may concern, for the search dialog (module
    // 162); read only.
    ProviderDef pessoas;
    pessoas.name = QStringLiteral("DspPessoas");
    pessoas.modules = {162};
    pessoas.checkRights = false;
    pessoas.selectFrom = QStringLiteral(
        "SELECT ID_Pessoa, Nome, Cod_Cliente, Fantasia, Tipo_Pessoa, Nro_Docto, Tipo_End, Endereco, End_Nro,"
        " Complemento, Bairro, Cep, Cod_Municipio, UF, Fone1, Fone2, Email, Site, Usuario, Empresa, Prospect,"
        " Cliente, Fornecedor, Parceiro, Contato, Profissional, Funcionario, Status FROM Pessoas");
    pessoas.statement = pessoas.selectFrom + QStringLiteral(" WHERE ID_Pessoa = :ID_Pessoa");
    registry.addProvider(kUsuarios, pessoas);

    registry.addMethod(kUsuarios, QStringLiteral("fAdia_Lembrete"), fAdia_Lembrete);
    registry.addMethod(kUsuarios, QStringLiteral("fDescarta_Lembretes"), fDescarta_Lembretes);
}

} // namespace vemo::server
