#include "UCamposModulos.h"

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

struct Campo {
    const char* nome;
    FieldType tipo;
    int tamanho;
    const char* rotulo;
    bool visivel;
    bool pesquisa; // offered by the searches (Tag 1)
};

void adiciona(ClientDataSet& ds, std::initializer_list<Campo> campos)
{
    for (const Campo& c : campos) {
        Field* f = ds.AddField(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
        f->SetDisplayLabel(QString::fromUtf8(c.rotulo));
        f->SetVisible(c.visivel);
        f->SetTag(c.pesquisa ? 1 : 0);
    }
}

constexpr auto I = FieldType::Integer;
constexpr auto S = FieldType::String;
constexpr auto B = FieldType::SmallInt;

// The columns of Pessoas, shown first those of the grids. Companies read
// their documents as CNPJ and state registration, persons as CPF and RG.
void pessoa(ClientDataSet& ds, bool juridica)
{
    adiciona(ds, {
                     {"ID_Pessoa", I, 0, "ID", true, true},
                     {"Nome", S, 100, "Nome", true, true},
                     {"Fantasia", S, 30, juridica ? "Fantasia" : "Como Gostaria de ser Chamado", juridica, true},
                     {"Nro_Docto", S, 15, juridica ? "Nº CNPJ" : "Nº CPF", true, true},
                     {"IE_RG", S, 15, juridica ? "Nº Insc. Estadual" : "Nº do RG", juridica, false},
                     {"Fone1", S, 11, "Telefone", true, false},
                     {"Email", S, 50, "E-mail", true, false},
                     {"Bairro", S, 20, "Bairro", juridica, false},
                     {"UF", S, 2, "UF", juridica, false},
                     {"Cod_Cliente", I, 0, "Código", false, true},
                     {"Usuario", B, 0, "Usuário", false, false},
                     {"Empresa", B, 0, "Empresa", false, false},
                     {"Prospect", B, 0, "Prospect", false, false},
                     {"Cliente", B, 0, "Cliente", false, false},
                     {"Fornecedor", B, 0, "Fornecedor", false, false},
                     {"Parceiro", B, 0, "Parceiro", false, false},
                     {"Cli_Parceiro", B, 0, "Cliente de Parceiro", false, false},
                     {"Contato", B, 0, "Contato", false, false},
                     {"Profissional", B, 0, "Profissional", false, false},
                     {"Funcionario", B, 0, "Funcionário", false, false},
                     {"Tipo_Pessoa", B, 0, "Tipo de Pessoa", false, false},
                     {"CCM_NIT", S, 15, juridica ? "Nº CCM" : "Nº NIT", false, false},
                     {"Tipo_End", S, 6, "Tipo", false, false},
                     {"Endereco", S, 50, "Endereço", false, false},
                     {"End_Nro", S, 5, "Nº", false, false},
                     {"Complemento", S, 20, "Complemento", false, false},
                     {"Cod_Municipio", I, 0, "Município", false, false},
                     {"Cep", S, 8, "CEP", false, false},
                     {"ID_Regiao", B, 0, "Região", false, false},
                     {"Fone2", S, 11, "Celular", false, false},
                     {"Site", S, 50, "Web Site", false, false},
                     {"NroDocto_Obrig", B, 0, "Documento Principal", false, false},
                     {"Status", B, 0, "Status", false, false},
                     {"Dta_Cad", FieldType::Date, 0, "Data Cadastro", false, false},
                     {"Hora_Cad", FieldType::Time, 0, "Hora Cadastro", false, false},
                     {"ID_Usu_Cad", I, 0, "Usuário Cadastro", false, false},
                 });
    ds.FieldByName(QStringLiteral("Nome"))->SetRequired(true);
}

void juridica(ClientDataSet& ds)
{
    pessoa(ds, true);
}

void fisica(ClientDataSet& ds)
{
    pessoa(ds, false);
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
    RegistraCamposModulo(QStringLiteral("CdsFornecedores"), juridica);
    RegistraCamposModulo(QStringLiteral("CdsParceiros"), juridica);
    RegistraCamposModulo(QStringLiteral("CdsProspects"), juridica);
    RegistraCamposModulo(QStringLiteral("CdsContatos"), fisica);
    RegistraCamposModulo(QStringLiteral("CdsProfissionais"), fisica);
    RegistraCamposModulo(QStringLiteral("CdsUsuarios"), usuarios);
    RegistraCamposModulo(QStringLiteral("CdsVemo_Perfis"), perfis);
    return true;
}();

} // namespace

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
