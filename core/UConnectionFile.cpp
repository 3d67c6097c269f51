/*
 * Reads and rewrites a one-row data-packet file as named text values. Both directions load the
 * packet through the same helper and work on the first row of a temporary dataset. Writing first
 * adapts the packet's field list to the new values, and only then loads the dataset, edits the row
 * and saves to the same path.
 */
#include "UConnectionFile.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"

#include <QFile>

namespace vemo {

namespace {

// Width of a text field the file did not have.
constexpr int kLarguraNova = 100;

DataPacket lePacote(const QString& sArquivo)
{
    QFile file(sArquivo);
    if (!file.open(QIODevice::ReadOnly))
        RaiseDatabaseError(QStringLiteral("Cannot open file \"%1\". %2").arg(sArquivo, file.errorString()));
    return xmlpacket::read(file.readAll());
}

// A missing field and a blank one both give an empty string, so callers cannot tell them apart.
QString campo(const ClientDataSet& cds, const char* nome)
{
    const Field* f = cds.FindField(QLatin1String(nome));
    return f ? f->AsString().trimmed() : QString();
}

} // namespace

QString fNomeArquivoConexao()
{
    return QStringLiteral("Client.Connection");
}

// Plain concatenation: "C:/App/" gives "C:/App/Client.Connection", but "C:/App" would give
// "C:/AppClient.Connection".
QString fArquivoConexao(const QString& sPasta)
{
    return sPasta + fNomeArquivoConexao();
}

DadosConexao fLeArquivoConexao(const QString& sArquivo)
{
    ClientDataSet cds;
    cds.SetData(lePacote(sArquivo));
    cds.SetLogChanges(false);
    cds.First();
    DadosConexao d;
    if (cds.IsEmpty())
        return d;
    d.Host = campo(cds, "Host");
    d.Port = campo(cds, "Port");
    d.Contract = campo(cds, "Contract");
    d.AppUpdate = campo(cds, "AppUpdate");
    d.ReleaseQ5 = campo(cds, "ReleaseQ5");
    d.NroReleaseQ5 = campo(cds, "NroReleaseQ5");
    d.HostPack = campo(cds, "HostPack");
    d.PortPack = campo(cds, "PortPack");
    d.Pendentes = campo(cds, "Pendentes");
    return d;
}

void pGravaArquivoConexao(const QString& sArquivo, const QList<QPair<QString, QString>>& valores)
{
    DataPacket pacote = lePacote(sArquivo);
    // Fields the file lacks become text fields; a text field too narrow for
    // its new value is widened, so that the file states the truth.
    for (const auto& [nome, valor] : valores) {
        int i = pacote.fieldIndex(nome);
        if (i < 0) {
            FieldDef def;
            def.name = nome;
            def.type = FieldType::String;
            def.size = kLarguraNova;
            pacote.fields << def;
            // Each row needs one value per field, so existing rows get a null for the new column.
            for (Row& row : pacote.rows)
                row << QVariant();
            i = int(pacote.fields.size()) - 1;
        }
        // Taken after the append, which may reallocate the list. A new field passes here too: a
        // 130-character value widens it from 100 to 130.
        FieldDef& def = pacote.fields[i];
        if (def.type == FieldType::String && def.size < valor.size())
            def.size = int(valor.size());
    }

    ClientDataSet cds;
    cds.SetData(std::move(pacote));
    cds.SetLogChanges(false);
    cds.First();
    if (cds.IsEmpty())
        cds.Append();
    else
        cds.Edit();
    for (const auto& [nome, valor] : valores)
        cds.FieldByName(nome)->SetAsString(valor);
    cds.Post();
    cds.SaveToFile(sArquivo);
}

} // namespace vemo
