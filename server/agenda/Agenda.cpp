#include "Agenda.h"

#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"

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
    // An appointment's expense and text rows are its own: they go with it,
    // in the same transaction.
    compromissos.beforeUpdateRow = [](Session& s, const QVariant&, const Delta& delta, DeltaRow& row) {
        if (row.state != RowState::Deleted)
            return;
        const QVariant id = LinhaDelta(delta, row).chave("ID_Compromisso");
        for (const char* tabela : {"Comp_Ad", "Comp_Obs"})
            pgExec(s.database(), QStringLiteral("DELETE FROM %1 WHERE ID_Compromisso = $1").arg(QLatin1String(tabela)),
                   {id});
    };
    registry.addProvider(kUsuarios, compromissos);
    registry.addProvider(kUsuarios, detalhe("DspComp_Ad", "Comp_Ad"));
    registry.addProvider(kUsuarios, detalhe("DspComp_Obs", "Comp_Obs"));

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
