#include "PaginasRealocadas.h"

#include "core/rules/UPaginasExame.h"
#include "server/core/FileStore.h"
#include "server/core/PgQuery.h"

#include "platform/data/Errors.h"

#include <QDebug>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace vemo::server {

namespace {

struct Pagina {
    int id = 0;
    int atendimento = 0;
    int exameAnterior = 0;
    int exame = 0;
    int pagina = 0;
    int etapa = 0;
    qint64 realocacao = -1; // ms since the epoch; -1: renamed whatever its date
    QString pasta;
    QString origem;  // the file under the exam's former id
    QString destino; // under its id now
    QString espera;  // the temporary name
};

void renomeia(const QString& de, const QString& para)
{
    std::error_code erro;
    std::filesystem::rename(de.toStdString(), para.toStdString(), erro);
    if (erro)
        throw Exception(QStringLiteral("cannot rename %1 to %2: %3").arg(de, para, QString::fromStdString(erro.message())));
}

qint64 modificado(const QString& arquivo)
{
    return QFileInfo(arquivo).lastModified().toMSecsSinceEpoch();
}

// The page's file waits under its temporary name.
void emEspera(QSqlDatabase& db, const Pagina& p)
{
    pgExec(db, QStringLiteral("UPDATE Paginas_Realocadas SET Etapa = 1 WHERE ID_Pagina = $1"), {p.id});
}

// Nothing is left to do for the page.
void concluida(QSqlDatabase& db, const Pagina& p)
{
    pgExec(db, QStringLiteral("DELETE FROM Paginas_Realocadas WHERE ID_Pagina = $1"), {p.id});
}

} // namespace

int pRenomeiaPaginasRealocadas(QSqlDatabase& db, FileStore& files)
{
    const PgResult r = pgExec(db, QStringLiteral("SELECT ID_Pagina, ID_Cliente, ID_Atendimento, ID_Exame_Ant, ID_Exame,"
                                                 " Digitalizacao, Extensao, Etapa,"
                                                 " CAST(floor(extract(epoch FROM Dta_Realocacao) * 1000) AS bigint)"
                                                 " FROM Paginas_Realocadas ORDER BY ID_Pagina"));
    QList<Pagina> paginas;
    for (int row = 0; row < r.rowCount(); ++row) {
        Pagina p;
        p.id = r.value(row, 0).toInt();
        p.atendimento = r.value(row, 2).toInt();
        p.exameAnterior = r.value(row, 3).toInt();
        p.exame = r.value(row, 4).toInt();
        p.pagina = r.value(row, 5).toInt();
        const QString extensao = r.text(row, 6).trimmed();
        p.etapa = r.value(row, 7).toInt();
        if (!r.isNull(row, 8))
            p.realocacao = r.value(row, 8).toLongLong();
        p.pasta = fPastaResultadoExame(r.value(row, 1).toInt());
        p.origem = files.resolve(p.pasta, fArquivoPagina(p.atendimento, p.exameAnterior, p.pagina, extensao));
        p.destino = files.resolve(p.pasta, fArquivoPagina(p.atendimento, p.exame, p.pagina, extensao));
        p.espera = files.resolve(p.pasta, fArquivoPagina(p.atendimento, p.exame, p.pagina, extensao)
                                              + QStringLiteral(".realocando"));
        paginas << p;
    }
    if (paginas.isEmpty())
        return 0;

    // Every file away from its former name first.
    for (Pagina& p : paginas) {
        if (p.etapa != 0)
            continue;
        if (QFileInfo::exists(p.espera)) {
            // Moved by a start that stopped before recording it.
        } else if (p.realocacao >= 0 && QFileInfo::exists(p.destino) && modificado(p.destino) >= p.realocacao) {
            concluida(db, p); // written under its new name since the move
            continue;
        } else if (QFileInfo::exists(p.origem) && (p.realocacao < 0 || modificado(p.origem) < p.realocacao)) {
            renomeia(p.origem, p.espera);
        } else {
            if (!QFileInfo::exists(p.destino))
                qWarning().noquote() << QStringLiteral("the result page %1 of exam %2 of attendance %3 (formerly exam %4)"
                                                       " has no file: %5 is missing or was written after the move")
                                            .arg(p.pagina)
                                            .arg(p.exame)
                                            .arg(p.atendimento)
                                            .arg(p.exameAnterior)
                                            .arg(p.origem);
            concluida(db, p);
            continue;
        }
        emEspera(db, p);
        p.etapa = 1;
    }
    // Then every file to its new name.
    int renomeadas = 0;
    for (const Pagina& p : paginas) {
        if (p.etapa != 1)
            continue;
        if (QFileInfo::exists(p.espera)) {
            renomeia(p.espera, p.destino);
            ++renomeadas;
        }
        concluida(db, p);
    }
    if (renomeadas > 0)
        qInfo().noquote() << QStringLiteral("renamed %1 result page file(s) whose exam the update moved").arg(renomeadas);
    return renomeadas;
}

} // namespace vemo::server
