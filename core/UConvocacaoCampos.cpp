#include "core/UConvocacaoCampos.h"

#include "platform/data/ClientDataSet.h"

namespace vemo {

namespace {
struct DefCampo {
    const char* nome;
    FieldType tipo;
    int tamanho;
    const char* rotulo; // nullptr: hidden
    const char* mascara;
    const char* formato;
};

void pDefine(ClientDataSet& Cds, std::initializer_list<DefCampo> campos)
{
    for (const DefCampo& c : campos) {
        Field* f = Cds.AddField(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
        if (c.rotulo)
            f->SetDisplayLabel(QString::fromUtf8(c.rotulo));
        else
            f->SetVisible(false);
        if (c.mascara)
            f->SetEditMask(QString::fromLatin1(c.mascara));
        if (c.formato)
            f->SetDisplayFormat(QString::fromLatin1(c.formato));
    }
}

constexpr const char* kCNPJ = "99.999.999/9999-99;0; ";
constexpr const char* kCPF = "999.999.999-99;0; ";
constexpr const char* kData = "dd/mm/yyyy";
} // namespace

void pDefineCamposConvocacao(ClientDataSet& Cds)
{
    using T = FieldType;
    pDefine(Cds, {
                     {"Nome_Cliente", T::String, 100, "Empresa", nullptr, nullptr},
                     {"ID_Cliente", T::Integer, 0, "ID Empresa", nullptr, nullptr},
                     {"Nome_Estab", T::String, 100, "Estabelecimento", nullptr, nullptr},
                     {"nrInsc", T::String, 15, "CNPJ Estabelecimento", kCNPJ, nullptr},
                     {"Nome_Funcionario", T::String, 100, "Funcionário", nullptr, nullptr},
                     {"CPF", T::String, 15, "CPF", kCPF, nullptr},
                     {"Dta_Nascimento", T::Date, 0, "Nascimento", nullptr, kData},
                     {"Sexo", T::SmallInt, 0, nullptr, nullptr, nullptr},
                     {"Dsc_Sexo", T::String, 9, "Sexo", nullptr, nullptr},
                     {"Est_Civil", T::SmallInt, 0, nullptr, nullptr, nullptr},
                     {"Dsc_EstCivil", T::String, 13, "Estado Civil", nullptr, nullptr},
                     {"Tipo_Sanguineo", T::SmallInt, 0, nullptr, nullptr, nullptr},
                     {"Dsc_TipoSanguineo", T::String, 13, "Tipo Sanguíneo", nullptr, nullptr},
                     {"Dsc_Amb", T::String, 100, "Ambiente de Trabalho", nullptr, nullptr},
                     {"codAmb", T::String, 15, "Cód. Ambiente", nullptr, nullptr},
                     {"Dsc_Cargo", T::String, 80, "Cargo", nullptr, nullptr},
                     {"Cod_Cargo", T::String, 15, "Cód. Cargo", nullptr, nullptr},
                     {"Dsc_Exame", T::String, 100, "Procedimento", nullptr, nullptr},
                     {"Dta_UltExame", T::Date, 0, "Último Procedimento", nullptr, kData},
                     {"Dta_ProxExame", T::Date, 0, "Próximo Procedimento", nullptr, kData},
                     {"Vlr_Exame", T::Currency, 0, "Valor Procedimento", nullptr, "R$ #,##0.00"},
                     {"Selecao", T::SmallInt, 0, nullptr, nullptr, nullptr},
                     {"ID_Local", T::Integer, 0, nullptr, nullptr, nullptr},
                     {"ID_Funcionario", T::Integer, 0, nullptr, nullptr, nullptr},
                     {"ID_Lotacao", T::Integer, 0, nullptr, nullptr, nullptr},
                     {"ID_Cargo", T::Integer, 0, nullptr, nullptr, nullptr},
                     {"ID_Exame", T::Integer, 0, nullptr, nullptr, nullptr},
                     {"Foto", T::SmallInt, 0, nullptr, nullptr, nullptr},
                     {"Status", T::Integer, 0, nullptr, nullptr, nullptr},
                     {"RG", T::String, 15, nullptr, nullptr, nullptr},
                     {"indOcupacao", T::SmallInt, 0, nullptr, nullptr, nullptr},
                 });
    Cds.FieldByName(QStringLiteral("Selecao"))->SetDefaultValue(0);
    Cds.SetIndexFieldNames(QString::fromLatin1(kIndiceConvocacao));
}

ClientDataSet* fCriaCdsConvocacao(QObject* Dono)
{
    auto* c = new ClientDataSet(Dono);
    c->setObjectName(QStringLiteral("CdsConvocacao"));
    pDefineCamposConvocacao(*c);
    c->CreateDataSet();
    return c;
}

void pDefineCamposExFisicoConv(ClientDataSet& Cds)
{
    using T = FieldType;
    pDefine(Cds, {
                     {"Nome_Funcionario", T::String, 100, "Funcionário", nullptr, nullptr},
                     {"ID_Funcionario", T::Integer, 0, "ID_Funcionario", nullptr, nullptr},
                     {"CPF", T::String, 15, "CPF", kCPF, nullptr},
                     {"Dta_Nascimento", T::Date, 0, "Nascimento", nullptr, nullptr},
                     {"RG", T::String, 15, "RG", nullptr, nullptr},
                     {"SEXO", T::String, 9, "SEXO", nullptr, nullptr},
                     {"Dsc_Cargo", T::String, 80, "Cargo", nullptr, nullptr},
                     {"Cod_Cargo", T::String, 15, "Cod_Cargo", nullptr, nullptr},
                     {"Dsc_Amb", T::String, 100, "Ambiente de Trabalho", nullptr, nullptr},
                     {"codAmb", T::String, 15, "Cód. Ambiente", nullptr, nullptr},
                     {"ID_Pergunta", T::SmallInt, 0, "ID_Pergunta", nullptr, nullptr},
                     {"PERGUNTA", T::String, 60, "PERGUNTA", nullptr, nullptr},
                     {"Pos_Perg", T::SmallInt, 0, "Pos_Perg", nullptr, nullptr},
                     {"ID_PergGrupo", T::SmallInt, 0, "ID_PergGrupo", nullptr, nullptr},
                     {"GRUPO", T::String, 50, "GRUPO", nullptr, nullptr},
                     {"Pos_Grup", T::SmallInt, 0, "Pos_Grup", nullptr, nullptr},
                 });
}

} // namespace vemo
