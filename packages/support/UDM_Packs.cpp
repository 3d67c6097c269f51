/*
 * Builds one application server session for a package form and loads client datasets through it
 * from SQL text. The constructor creates the connection, two provider connections on top of it and
 * the datasets that use them, and connects only once all of them exist. Each query closes its
 * target, sends the statement through a proxy made on SQLConn and hands the decoded reply to the
 * dataset. Shutting down runs the other way round, datasets before connection.
 */
#include "UDM_Packs.h"

#include "UServerClasses_Packs.h"
#include "VOSystem.h"

#include "core/UConnectionFile.h"
#include "core/UFuncoes.h"
#include "core/rules/UDocumentos.h"

#include "platform/remote/RemoteSettings.h"
#include "platform/ui/EventGuard.h"

#include <QFileInfo>

namespace vemo::packs {

TDM1* DM1 = nullptr;

TDM1::TDM1(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM1"));
    SQLConn = new remote::RemoteConnection(this);
    SQLConn->setObjectName(QStringLiteral("SQLConn"));
    // Only a starting value: OpenServer replaces it with the PortPack of the connection file
    // before it connects.
    SQLConn->SetPort(2113);

    GlobalMethods = new RemoteProviderConnection(SQLConn, QStringLiteral("TServerMethods"), this);
    GlobalMethods->setObjectName(QStringLiteral("GlobalMethods"));
    DMServidor = new RemoteProviderConnection(SQLConn, QStringLiteral("TServerMethods"), this);
    DMServidor->setObjectName(QStringLiteral("DMServidor"));

    CdsTmp = dataSet("CdsTmp");
    CdsClientes = dataSet("CdsClientes");
    CdsClientes->SetProviderName(QStringLiteral("DspClientes"));
    CdsClientes->SetRemoteServer(DMServidor);
    // Has to follow the creation of CdsClientes, because it adds the fields to that dataset.
    defineClientes();
    CdsUsuConn = dataSet("CdsUsuConn");
    CdsUsuConn->SetRemoteServer(GlobalMethods);
    CdsEmpConn = dataSet("CdsEmpConn");
    CdsEmpConn->SetRemoteServer(GlobalMethods);

    // An exception that left the constructor would destroy the half-built module, and the form
    // would have no object on which to call ReOpenServer later.
    Guard([this] { OpenServer(); });
}

TDM1::~TDM1()
{
    // The datasets and SQLConn are child objects, which QObject's destructor deletes only after
    // this body, so they can still be closed here.
    CloseServer();
    // Another module may have been put into DM1 since; clearing it then would take that module
    // away from its users.
    if (DM1 == this)
        DM1 = nullptr;
}

ClientDataSet* TDM1::dataSet(const char* name)
{
    // Being a direct child of the module is what makes CloseServer find the dataset.
    auto* ds = new ClientDataSet(this);
    ds->setObjectName(QString::fromLatin1(name));
    return ds;
}

void TDM1::defineClientes()
{
    // A size of 0 goes with the types that need no length. With a null label or mask the setter is
    // not called, so the field keeps its default.
    struct Def {
        const char* name;
        FieldType type;
        int size;
        const char* label;
        bool required;
        bool visible;
        int tag;
        const char* mask;
    };
    static const Def defs[] = {
        {"Nome", FieldType::String, 100, nullptr, true, true, 1, nullptr},
        {"Cod_Cliente", FieldType::Integer, 0, "Código", false, true, 0, nullptr},
        {"ID_Pessoa", FieldType::Integer, 0, "ID", false, true, 1, nullptr},
        {"Usuario", FieldType::SmallInt, 0, nullptr, false, false, 0, nullptr},
        {"Empresa", FieldType::SmallInt, 0, nullptr, false, false, 0, nullptr},
        {"Prospect", FieldType::SmallInt, 0, nullptr, false, false, 0, nullptr},
        {"Cliente", FieldType::SmallInt, 0, nullptr, false, false, 0, nullptr},
        {"Fornecedor", FieldType::SmallInt, 0, nullptr, false, false, 0, nullptr},
        {"Parceiro", FieldType::SmallInt, 0, nullptr, false, false, 0, nullptr},
        {"Cli_Parceiro", FieldType::SmallInt, 0, nullptr, false, false, 0, nullptr},
        {"Contato", FieldType::SmallInt, 0, nullptr, false, false, 0, nullptr},
        {"Profissional", FieldType::SmallInt, 0, nullptr, false, false, 0, nullptr},
        {"Funcionario", FieldType::SmallInt, 0, nullptr, false, false, 0, nullptr},
        {"Fantasia", FieldType::String, 30, nullptr, false, true, 1, nullptr},
        {"Tipo_Pessoa", FieldType::SmallInt, 0, nullptr, false, false, 0, nullptr},
        {"Nro_Docto", FieldType::String, 15, "Nº do CNPJ", true, true, 0, nullptr},
        {"IE_RG", FieldType::String, 15, "Nº  Insc. Estadual", false, true, 0, nullptr},
        {"CCM_NIT", FieldType::String, 15, "Nº CCM", false, true, 0, nullptr},
        {"Tipo_End", FieldType::String, 6, "Tipo", false, true, 0, nullptr},
        {"Endereco", FieldType::String, 50, nullptr, true, true, 0, nullptr},
        {"End_Nro", FieldType::String, 5, "Número", false, true, 0, nullptr},
        {"Complemento", FieldType::String, 50, nullptr, false, true, 0, nullptr},
        {"Bairro", FieldType::String, 50, nullptr, false, true, 0, nullptr},
        {"Cod_Municipio", FieldType::Integer, 0, nullptr, false, false, 0, nullptr},
        {"Cep", FieldType::String, 8, "CEP", true, true, 0, "99999-999;0; "},
        {"UF", FieldType::String, 2, nullptr, true, true, 0, nullptr},
        {"ID_Regiao", FieldType::Integer, 0, nullptr, false, false, 0, nullptr},
        {"Fone1", FieldType::String, 11, "Telefone", true, true, 0, "(99)9999-9999;0; "},
        {"Fone2", FieldType::String, 11, "Telefone 2", false, true, 0, "(99)9999-9999;0; "},
        {"Email", FieldType::String, 50, "E-mail", false, true, 0, nullptr},
        {"Site", FieldType::String, 50, nullptr, false, true, 0, nullptr},
        {"Status", FieldType::SmallInt, 0, nullptr, false, true, 0, nullptr},
        {"ID_Usu_Cad", FieldType::Integer, 0, nullptr, false, false, 0, nullptr},
        {"Dta_Cad", FieldType::DateTime, 0, "Cadastro", false, true, 0, nullptr},
        {"Hora_Cad", FieldType::Time, 0, "Hora", false, true, 0, nullptr},
    };
    for (const Def& d : defs) {
        Field* f = CdsClientes->AddField(QString::fromLatin1(d.name), d.type, d.size);
        // Labels hold accented letters and are read as UTF-8; names and masks are plain ASCII.
        if (d.label)
            f->SetDisplayLabel(QString::fromUtf8(d.label));
        f->SetRequired(d.required);
        f->SetVisible(d.visible);
        f->SetTag(d.tag);
        if (d.mask)
            f->SetEditMask(QString::fromLatin1(d.mask));
    }
    // This mask comes from a function at run time, so it is set apart from the table of literals,
    // and after the loop that creates the field.
    CdsClientes->FieldByName(QStringLiteral("Nro_Docto"))->SetEditMask(fMascaraCNPJ());
}

void TDM1::OpenServer()
{
    // The file is checked before the try block, so its message reaches the caller; an exception
    // raised inside the block is replaced by the single message of the catch.
    const QString path = fArquivoConexao(gsAppPath);
    if (!QFileInfo::exists(path))
        RaiseDatabaseError(QStringLiteral("Arquivo de Configuração Inexistente"));
    const DadosConexao conexao = fLeArquivoConexao(path);
    try {
        SQLConn->Close();
        bool portaValida = false;
        // toInt returns 0 and clears portaValida for an empty or non-numeric port; the test below
        // stops such a value before Open.
        SQLConn->SetPort(conexao.PortPack.toInt(&portaValida));
        SQLConn->SetHostName(conexao.HostPack);
        if (!portaValida || conexao.HostPack.isEmpty())
            RaiseDatabaseError(QStringLiteral("Client.Connection: HostPack/PortPack"));
        remote::ApplySettings(*SQLConn, remote::TransportCredentials::load(), remote::TransportSettings::load());
        SQLConn->Open();
    } catch (const std::exception&) {
        RaiseDatabaseError(QStringLiteral("Servidor não conectado"));
    }
}

void TDM1::CloseServer()
{
    // Only datasets owned directly by this module are closed; those a form owns and filled through
    // it stay as they are.
    for (ClientDataSet* ds : findChildren<ClientDataSet*>(Qt::FindDirectChildrenOnly))
        ds->Close();
    SQLConn->Close();
}

void TDM1::ReOpenServer()
{
    // The datasets stay closed afterwards, and unlike in the constructor a failure to connect
    // reaches the caller.
    CloseServer();
    OpenServer();
}

void TDM1::pRetornaDataSetServer(ClientDataSet* CdsTabela, const QString& sSQL)
{
    // Closing first means that a failed call leaves no rows of the previous query to be taken for
    // the new result.
    CdsTabela->Close();
    TServerMethodsClient proxy(SQLConn);
    CdsTabela->SetData(proxy.fRetornaDataSet(sSQL.isEmpty() ? CdsTabela->CommandText() : sSQL).decode());
}

void TDM1::pRetornaDataSetServer(ClientDataSet* CdsTabela, const QString& sSQL, const QVariantMap& Valores)
{
    CdsTabela->Close();
    TServerMethodsClient proxy(SQLConn);
    // Here an empty sSQL is sent as it is: there is no fallback to CommandText as in the other
    // overload.
    CdsTabela->SetData(proxy.fRetornaDataSetParams(sSQL, fParametrosSQL(Valores)).decode());
}

} // namespace vemo::packs

#include "moc_UDM_Packs.cpp"
