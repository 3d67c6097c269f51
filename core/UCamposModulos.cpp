#include "UCamposModulos.h"

#include "core/rules/UDocumentos.h"
#include "core/rules/UTextos.h"
#include "platform/data/ClientDataSet.h"

#include <QHash>

namespace vemo {

namespace {

const char* const kAplicado = "vemoCamposModulo";

QHash<QString, DefineCampos>& registro()
{
    static QHash<QString, DefineCampos> listas;
    return listas;
}

void adiciona(ClientDataSet& ds, std::initializer_list<CampoModulo> campos)
{
    pAdicionaCampos(ds, campos);
}

constexpr auto I = FieldType::Integer;
constexpr auto S = FieldType::String;
constexpr auto B = FieldType::SmallInt;

// The columns of Pessoas that the people datasets carry, those of the grids
// first. Companies read their documents as CNPJ and state registration,
// persons as CPF and RG.
struct CampoPessoa {
    const char* nome;
    FieldType tipo;
    int tamanho;
    const char* rotuloJuridica;
    const char* rotuloFisica; // null: the same
    bool visivelJuridica;
    bool visivelFisica;
    bool pesquisa;
};

const CampoPessoa kCamposPessoa[] = {
    {"ID_Pessoa", I, 0, "ID", nullptr, true, true, true},
    {"Nome", S, 100, "Nome", nullptr, true, true, true},
    {"Fantasia", S, 30, "Fantasia", "Como Gostaria de ser Chamado", true, false, true},
    {"Nro_Docto", S, 15, "Nº CNPJ", "Nº CPF", true, true, true},
    {"IE_RG", S, 15, "Nº Insc. Estadual", "Nº do RG", true, false, false},
    {"Fone1", S, 11, "Telefone", nullptr, true, true, false},
    {"Email", S, 50, "E-mail", nullptr, true, true, false},
    {"Bairro", S, 20, "Bairro", nullptr, true, false, false},
    {"UF", S, 2, "UF", nullptr, true, false, false},
    {"Cod_Cliente", I, 0, "Código", nullptr, false, false, true},
    {"Usuario", B, 0, "Usuário", nullptr, false, false, false},
    {"Empresa", B, 0, "Empresa", nullptr, false, false, false},
    {"Prospect", B, 0, "Prospect", nullptr, false, false, false},
    {"Cliente", B, 0, "Cliente", nullptr, false, false, false},
    {"Fornecedor", B, 0, "Fornecedor", nullptr, false, false, false},
    {"Parceiro", B, 0, "Parceiro", nullptr, false, false, false},
    {"Cli_Parceiro", B, 0, "Cliente de Parceiro", nullptr, false, false, false},
    {"Contato", B, 0, "Contato", nullptr, false, false, false},
    {"Profissional", B, 0, "Profissional", nullptr, false, false, false},
    {"Funcionario", B, 0, "Funcionário", nullptr, false, false, false},
    {"Tipo_Pessoa", B, 0, "Tipo de Pessoa", nullptr, false, false, false},
    {"CCM_NIT", S, 15, "Nº CCM", "Nº NIT", false, false, false},
    {"Tipo_End", S, 6, "Tipo", nullptr, false, false, false},
    {"Endereco", S, 50, "Endereço", nullptr, false, false, false},
    {"End_Nro", S, 5, "Nº", nullptr, false, false, false},
    {"Complemento", S, 20, "Complemento", nullptr, false, false, false},
    {"Cod_Municipio", I, 0, "Município", nullptr, false, false, false},
    {"Cep", S, 8, "CEP", nullptr, false, false, false},
    {"ID_Regiao", B, 0, "Região", nullptr, false, false, false},
    {"Fone2", S, 11, "Celular", nullptr, false, false, false},
    {"Site", S, 50, "Web Site", nullptr, false, false, false},
    {"NroDocto_Obrig", B, 0, "Documento Principal", nullptr, false, false, false},
    {"Status", B, 0, "Status", nullptr, false, false, false},
    {"Dta_Cad", FieldType::Date, 0, "Data Cadastro", nullptr, false, false, false},
    {"Hora_Cad", FieldType::Time, 0, "Hora Cadastro", nullptr, false, false, false},
    {"ID_Usu_Cad", I, 0, "Usuário Cadastro", nullptr, false, false, false},
};

// The lists show each row's document with the mask of its kind (persons
// hold CPFs only; companies also CNPJs and CAEPFs) and each phone with the
// mask its digits call for, whatever mask a record form left on the field.
void mascarasPessoa(ClientDataSet& ds, bool juridica)
{
    const QList<int> tipos = juridica ? QList<int>{0, 1, 2} : QList<int>{0};
    QStringList documentos;
    for (int tipo : tipos)
        documentos << fMascaraDocumento(tipo);
    ds.FieldByName(QStringLiteral("Nro_Docto"))->SetRowMasks(documentos, [tipos](const Field& f, int linha) {
        const ClientDataSet* cds = f.DataSet();
        const Field* tipo = cds->FindField(QStringLiteral("Tipo_Pessoa"));
        const QVariant valor = tipo ? cds->valueAt(linha, tipo->Index()) : QVariant();
        if (valor.isNull() || cds->valueAt(linha, f.Index()).toString().isEmpty() || !tipos.contains(valor.toInt()))
            return QString();
        return fMascaraDocumento(valor.toInt());
    });
    for (const char* fone : {"Fone1", "Fone2"})
        ds.FieldByName(QString::fromLatin1(fone))->SetRowMasks(fMascarasTelefone(), [](const Field& f, int linha) {
            return fMaskTelefone(f.DataSet()->valueAt(linha, f.Index()).toString());
        });
}

void pessoa(ClientDataSet& ds, bool juridica)
{
    for (const CampoPessoa& c : kCamposPessoa) {
        Field* f = ds.AddField(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
        f->SetDisplayLabel(QString::fromUtf8(juridica || !c.rotuloFisica ? c.rotuloJuridica : c.rotuloFisica));
        f->SetVisible(juridica ? c.visivelJuridica : c.visivelFisica);
        f->SetTag(c.pesquisa ? 1 : 0);
    }
    ds.FieldByName(QStringLiteral("Nome"))->SetRequired(true);
    mascarasPessoa(ds, juridica);
}

void juridica(ClientDataSet& ds)
{
    pessoa(ds, true);
}

void fisica(ClientDataSet& ds)
{
    pessoa(ds, false);
}

// The companies a record keeps in full (clients, suppliers): documents,
// address and phone required.
void obrigatorios(ClientDataSet& ds)
{
    for (const char* campo : {"Nro_Docto", "IE_RG", "Tipo_End", "Endereco", "End_Nro", "Bairro", "Cod_Municipio", "Cep",
                              "UF", "Fone1"})
        ds.FieldByName(QString::fromLatin1(campo))->SetRequired(true);
}

// Clients also carry their service terms and the state of their contract.
void clientes(ClientDataSet& ds)
{
    pessoa(ds, true);
    adiciona(ds, {
                     {"Atendimento", B, 0, "Atendimento", false, false},
                     {"Bloqueado", B, 0, "Bloqueado", false, false},
                     {"Status_CC", B, 0, "Status do Contrato", false, false},
                 });
    obrigatorios(ds);
}

void fornecedores(ClientDataSet& ds)
{
    pessoa(ds, true);
    obrigatorios(ds);
}

// A partner's client: the company's address and phone required, its
// state registration and district not.
void clientesParceiros(ClientDataSet& ds)
{
    pessoa(ds, true);
    for (const char* campo : {"Nro_Docto", "Tipo_End", "Endereco", "End_Nro", "Cod_Municipio", "Cep", "UF", "Fone1"})
        ds.FieldByName(QString::fromLatin1(campo))->SetRequired(true);
}

// Users show their login beside the name.
void usuarios(ClientDataSet& ds)
{
    pessoa(ds, false);
    adiciona(ds, {{"Usuario_Login", S, 20, "Login", true, true}});
}

void perfis(ClientDataSet& ds)
{
    adiciona(ds, {
                     {"ID_Perfil", B, 0, "ID", true, true},
                     {"Descricao", S, 50, "Descrição", true, true},
                     {"Dta_Cad", FieldType::Date, 0, "Data Cadastro", true, false},
                     {"Status", B, 0, "Status", false, false},
                     {"Obs", FieldType::Memo, 0, "Observação", false, false},
                     {"Hora_Cad", FieldType::Time, 0, "Hora Cadastro", false, false},
                     {"ID_Usu_Cad", I, 0, "Usuário Cadastro", false, false},
                 });
    ds.FieldByName(QStringLiteral("Descricao"))->SetRequired(true);
}

const bool kRegistrados = [] {
    RegistraCamposModulo(QStringLiteral("CdsEmpresas"), juridica);
    RegistraCamposModulo(QStringLiteral("CdsClientes"), clientes);
    RegistraCamposModulo(QStringLiteral("CdsFornecedores"), fornecedores);
    RegistraCamposModulo(QStringLiteral("CdsParceiros"), juridica);
    RegistraCamposModulo(QStringLiteral("CdsPar_Clientes"), clientesParceiros);
    RegistraCamposModulo(QStringLiteral("CdsProspects"), juridica);
    RegistraCamposModulo(QStringLiteral("CdsContatos"), fisica);
    RegistraCamposModulo(QStringLiteral("CdsProfissionais"), fisica);
    RegistraCamposModulo(QStringLiteral("CdsUsuarios"), usuarios);
    RegistraCamposModulo(QStringLiteral("CdsVemo_Perfis"), perfis);
    return true;
}();

} // namespace

void pAdicionaCampos(ClientDataSet& ds, std::initializer_list<CampoModulo> campos)
{
    for (const CampoModulo& c : campos) {
        Field* f = ds.AddField(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
        f->SetDisplayLabel(QString::fromUtf8(c.rotulo));
        f->SetVisible(c.visivel);
        f->SetTag(c.pesquisa ? 1 : 0);
        f->SetRequired(c.obrigatorio);
    }
}

void pCamposCatalogo(ClientDataSet& ds, const QString& sChave, int iTamanho, bool bDescricaoObrigatoria)
{
    Field* id = ds.AddField(sChave, FieldType::SmallInt);
    id->SetDisplayLabel(QStringLiteral("ID"));
    id->SetTag(1);
    Field* descricao = ds.AddField(QStringLiteral("Descricao"), FieldType::String, iTamanho);
    descricao->SetDisplayLabel(QStringLiteral("Descrição"));
    descricao->SetTag(1);
    descricao->SetRequired(bDescricaoObrigatoria);
}

void pCampoData(ClientDataSet& ds, const char* sCampo)
{
    Field* f = ds.FieldByName(QString::fromLatin1(sCampo));
    f->SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    f->SetEditMask(QStringLiteral("!99/99/9999;1;_"));
}

void pCamposAuditoria(ClientDataSet& ds)
{
    pAdicionaCampos(ds, {
                            {"Status", FieldType::SmallInt, 0, "Status"},
                            {"Dta_Cad", FieldType::Date, 0, "Data Cadastro"},
                            {"Hora_Cad", FieldType::Time, 0, "Hora Cadastro"},
                            {"ID_Usu_Cad", FieldType::Integer, 0, "Usuário Cadastro"},
                        });
}

QStringList fCamposPessoa()
{
    QStringList campos;
    for (const CampoPessoa& c : kCamposPessoa)
        campos << QString::fromLatin1(c.nome);
    return campos;
}

void RegistraCamposModulo(const QString& sDataSet, DefineCampos define)
{
    if (define)
        registro().insert(sDataSet.toLower(), std::move(define));
    else
        registro().remove(sDataSet.toLower());
}

void pCamposModulo(ClientDataSet* Cds)
{
    // An open dataset keeps the fields it was opened with until it closes.
    if (!Cds || Cds->Active() || Cds->property(kAplicado).toBool())
        return;
    const auto it = registro().constFind(Cds->objectName().toLower());
    if (it == registro().constEnd())
        return;
    // A dataset that is closed and still has fields has persistent fields of
    // its own.
    if (Cds->FieldCount() == 0)
        (*it)(*Cds);
    Cds->setProperty(kAplicado, true);
}

} // namespace vemo
