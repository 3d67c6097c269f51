/*
 * Builds the common part of an attendance's printed forms, from the query text to the filled
 * labels. The two SQL fragments yield a row whose column aliases the filling code looks up by
 * name, so an alias and its lookup have to change together. Layout comes before filling:
 * pMontaIdentificacao creates the labels in a band and hands back their pointers, and
 * pPreencheIdentificacao writes the dataset's current row through them. Nothing is kept here
 * between calls; the state lives in the returned block, the dataset and the report. The remaining
 * helpers read single values from the row or format them for print.
 */
#include "UQR_Clinicos.h"

#include "packages/support/UFuncoes_Packs.h"
#include "packages/support/UFichaClinica.h"
#include "packages/support/UQR_Documento.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportSysData.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/ui/TagHint.h"

#include <optional>

namespace vemo::packs {

namespace {

// A column's text as the forms read it (trimmed; empty for NULL or a column
// the row lacks).
QString texto(ClientDataSet* Cds, const QString& sCampo)
{
    return fValorFicha(Cds, sCampo);
}

// A column missing from the row, a NULL and a stored 0 all count as no risk map, so queries
// without these columns can still be used.
bool temMapa(ClientDataSet* Cds, const char* campo)
{
    const Field* f = Cds->FindField(QLatin1String(campo));
    return f && !f->IsNull() && f->AsInteger() != 0;
}

constexpr double kLinha = 15;

} // namespace

QList<qint64> fParametrosForm(const QString& sParametros, int iCampos)
{
    const std::optional<QList<qint64>> valores = fParametrosInteiros(sParametros, iCampos);
    // Failure leaves as an exception, so callers never have to tell a bad parameter string from an
    // empty list.
    if (!valores)
        throw Exception(QStringLiteral("Parâmetros de impressão inválidos: \"%1\".").arg(sParametros));
    return *valores;
}

QString fNomeEmpresaAtendimento(ClientDataSet* Cds)
{
    // FindField lets a row without ID_LOCAL pass as the client's own; the column list here
    // delivers 0 for that case through COALESCE.
    const bool posto = Cds->FindField(QStringLiteral("ID_LOCAL")) && Cds->FieldByName(QStringLiteral("ID_LOCAL"))->AsInteger() != 0;
    QString nome = texto(Cds, posto ? QStringLiteral("Nome_Local") : QStringLiteral("Nome_Cliente"));
    // Either map column triggers the suffix, but its wording follows posto alone: a site whose own
    // map is NULL still gets " (Sublocação)" when the client's ID_MapRisco is set.
    if (temMapa(Cds, "ID_MapRisco") || temMapa(Cds, "ID_MapRiscoLotaSub"))
        nome += posto ? QStringLiteral(" (Sublocação)") : QStringLiteral(" (Sede)");
    return nome;
}

QString fDscSexo(const QVariant& vSexo)
{
    // This test must precede toInt, which turns a null variant into 0 and would print "Masculino"
    // for an employee whose sex is not recorded.
    if (vSexo.isNull() || !vSexo.isValid())
        return QString();
    switch (vSexo.toInt()) {
    case 0:
        return QStringLiteral("Masculino");
    case 1:
        return QStringLiteral("Feminino");
    default:
        return QString();
    }
}

// Titulo is left out because it is a heading that gets rewritten on every fill. The labels are
// dereferenced unchecked, so the block must come from pMontaIdentificacao; a default-constructed
// one holds null pointers.
void BlocoIdentificacao::Limpa() const
{
    for (ReportLabel* l : {Nome, CNPJ, Fantasia, Endereco, Nro, Complemento, Bairro, Municipio, UF, Cep, Funcionario,
                           Sexo, Idade, RG, CPF, Setor, Cargo})
        l->SetCaption(QString());
}

BlocoIdentificacao pMontaIdentificacao(Band* Banda, double dTopo)
{
    const QFont rotulo = ReportFont(QStringLiteral("Arial"), 7, fsBold);
    const QFont valor = ReportFont(QStringLiteral("Arial"), 9);
    const auto caixa = [&](double y, double altura) {
        auto* s = Banda->Add<ReportShape>(QString(), 0, y, 718, altura);
        s->SetShape(ShapeType::Rectangle);
    };
    // A caption over its value.
    const auto campo = [&](const char* nome, const QString& legenda, double x, double y, double largura) {
        // The caption label gets no name and is not returned, since its text is fixed. Caption and
        // value fit a 28-high row: the value starts 12 below the row's top and is 15 high, ending
        // at 27.
        auto* l = Banda->Add<ReportLabel>(QString(), x + 3, y + 1, largura - 6, 11);
        l->SetFont(rotulo);
        l->SetCaption(legenda);
        auto* v = Banda->Add<ReportLabel>(QLatin1String(nome), x + 3, y + 12, largura - 6, kLinha);
        v->SetFont(valor);
        return v;
    };
    BlocoIdentificacao b;
    const auto tituloBloco = [&](const char* nome, const QString& t, double y) {
        auto* l = Banda->Add<ReportLabel>(QLatin1String(nome), 0, y, 718, 16);
        l->SetFont(ReportFont(QStringLiteral("Arial"), 9, fsBold));
        l->SetCaption(t);
        return l;
    };

    double y = dTopo;
    b.Titulo = tituloBloco("QRLbTituloEmpresa", QStringLiteral("Empresa"), y);
    y += 17;
    caixa(y, 84);
    // Each row's widths add up to the frame's 718, for example 240 + 338 + 50 + 90 in the second
    // and third rows; widening one field means narrowing a neighbour.
    b.Nome = campo("QRLbNome_Empresa_Atend", QStringLiteral("Razão Social"), 0, y, 478);
    b.CNPJ = campo("QRLbCNPJ", QStringLiteral("CNPJ"), 478, y, 240);
    b.Fantasia = campo("QRLbFantasia", QStringLiteral("Nome Fantasia"), 0, y + 28, 240);
    b.Endereco = campo("QRLbEndereco", QStringLiteral("Endereço"), 240, y + 28, 338);
    b.Nro = campo("QRLbEnd_Nro", QStringLiteral("Nº"), 578, y + 28, 50);
    b.Complemento = campo("QRLbComplemento", QStringLiteral("Complemento"), 628, y + 28, 90);
    b.Bairro = campo("QRLbBairro", QStringLiteral("Bairro"), 0, y + 56, 240);
    b.Municipio = campo("QRLbMunicipio", QStringLiteral("Município"), 240, y + 56, 338);
    b.UF = campo("QRLbUF", QStringLiteral("UF"), 578, y + 56, 50);
    b.Cep = campo("QRLbCep", QStringLiteral("CEP"), 628, y + 56, 90);
    // The 90 is the company frame's 84 (three rows of 28) plus a gap of 6.
    y += 90;
    tituloBloco("QRLbTituloFuncionario", QStringLiteral("Funcionário"), y);
    y += 17;
    caixa(y, 56);
    b.Funcionario = campo("QRLbNome_Funcionario", QStringLiteral("Nome"), 0, y, 478);
    b.Sexo = campo("QRLbSexo", QStringLiteral("Sexo"), 478, y, 120);
    b.Idade = campo("QRLbIdade", QStringLiteral("Idade"), 598, y, 120);
    b.RG = campo("QRLbRG", QStringLiteral("RG"), 0, y + 28, 120);
    b.CPF = campo("QRLbCPF", QStringLiteral("CPF"), 120, y + 28, 120);
    b.Setor = campo("QRLbSetor", QStringLiteral("Setor"), 240, y + 28, 239);
    b.Cargo = campo("QRLbCargo", QStringLiteral("Cargo"), 479, y + 28, 239);
    return b;
}

// Repeats the layout's steps as a sum: title 17, company frame and gap 90, title 17, employee
// frame 56, and 8 of space below. With dTopo 10 the blocks end at 198. A height changed in
// pMontaIdentificacao has to be changed here too, or the caller's next content is misplaced.
double fFimIdentificacao(double dTopo)
{
    return dTopo + 17 + 90 + 17 + 56 + 8;
}

void pPreencheIdentificacao(const BlocoIdentificacao& Bloco, ClientDataSet* Cds, const QDate& dIdade, bool bPosto)
{
    // Complemento and Idade are set only when they have a value, so without this they would keep
    // the text of the previously printed row.
    Bloco.Limpa();
    const bool posto = Cds->FieldByName(QStringLiteral("ID_LOCAL"))->AsInteger() != 0;
    // The prefix switches the address columns to the site's: col("Cep") reads "SCep" for a site
    // and "Cep" for the client. Fantasia is read without it, as the query has no site counterpart,
    // so the client's trade name appears either way.
    const QString s = posto ? QStringLiteral("S") : QString();
    const auto col = [&](const char* campo) { return s + QLatin1String(campo); };
    // bPosto affects only this title; with it false, a site's data still prints, under "Empresa".
    Bloco.Titulo->SetCaption(bPosto && posto ? QStringLiteral("Posto de Trabalho") : QStringLiteral("Empresa"));
    Bloco.Nome->SetCaption(fNomeEmpresaAtendimento(Cds));
    Bloco.CNPJ->SetCaption(fMascaraFicha(texto(Cds, col("CNPJ")), kMascaraCNPJ));
    Bloco.Fantasia->SetCaption(texto(Cds, QStringLiteral("Fantasia")));
    const QString tipo = texto(Cds, col("Tipo_End")).trimmed();
    const QString rua = texto(Cds, col("Endereco"));
    // Joined only when there is a street type, which avoids a leading space: "Rua" and "das
    // Flores" give "Rua das Flores".
    Bloco.Endereco->SetCaption(tipo.isEmpty() ? rua : tipo + QLatin1Char(' ') + rua);
    Bloco.Nro->SetCaption(texto(Cds, col("End_Nro")));
    if (!texto(Cds, col("Complemento")).isEmpty())
        Bloco.Complemento->SetCaption(texto(Cds, col("Complemento")));
    Bloco.Bairro->SetCaption(texto(Cds, col("Bairro")));
    Bloco.Municipio->SetCaption(texto(Cds, col("Municipio")));
    Bloco.UF->SetCaption(texto(Cds, col("UF")));
    Bloco.Cep->SetCaption(fMascaraFicha(texto(Cds, col("Cep")), kMascaraCEP));

    Bloco.Funcionario->SetCaption(texto(Cds, QStringLiteral("Nome_Funcionario")));
    Bloco.Sexo->SetCaption(fDscSexo(Cds->FieldByName(QStringLiteral("SEXO"))->Value()));
    const Field* nascimento = Cds->FieldByName(QStringLiteral("DTA_NASCIMENTO"));
    // Without a birth date there is no age to count, and the label stays blank.
    if (!nascimento->IsNull())
        Bloco.Idade->SetCaption(fIdade(nascimento->AsDate(), dIdade));
    Bloco.RG->SetCaption(texto(Cds, QStringLiteral("IE_RG")));
    Bloco.CPF->SetCaption(fMascaraFicha(texto(Cds, QStringLiteral("CPF")), kMascaraCPF));
    Bloco.Setor->SetCaption(texto(Cds, QStringLiteral("Dsc_Lotacao")));
    Bloco.Cargo->SetCaption(texto(Cds, QStringLiteral("Dsc_Cargo")));
}

Report* fNovoRelatorioClinico(TQRFrm_Documento* Form, const QString& sTitulo, ClientDataSet* Cds)
{
    Report* r = fNovoRelatorioFicha(Form, sTitulo, Cds);
    r->PreviewOptions().maximized = true;
    r->PreviewOptions().zoom = 100;
    // Printing from the preview keeps the page total the prepare found.
    r->OnApplyPrinterSettings = [Form](ReportBase& rep, QPrinter&, bool& cancela) {
        Form->QuickRep1ApplyPrinterSettings(rep, cancela);
    };
    Band* rodape = r->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 20);
    // Starting at 518 and 200 wide, the right-aligned number ends at 718, flush with the
    // identification frames.
    auto* pagina = rodape->Add<ReportSysData>(QStringLiteral("QRSysDataNro_Pagina"), 518, 2, 200, 16);
    pagina->SetFont(ReportFont(QStringLiteral("Times New Roman"), 8));
    pagina->SetAlignment(Qt::AlignRight);
    pagina->SetData(SysDataKind::PageNumber);
    // This handler and the printer-settings one capture the raw Form pointer, so the form must
    // outlive any preview or printing of the report.
    pagina->OnPrint = [Form](TextControl& c, QString& t) { Form->QRSysDataNro_PaginaPrint(c, t); };
    return r;
}

// The dataset's state is checked before the field is read. Only a NULL company falls back to
// iPadrao; a stored 0 is returned as it is.
int fEmpresaCarregada(ClientDataSet* Cds, int iPadrao)
{
    if (!Cds->Active() || Cds->IsEmpty())
        return iPadrao;
    const Field* f = Cds->FieldByName(QStringLiteral("ID_Empresa"));
    return f->IsNull() ? iPadrao : f->AsInteger();
}

// Seven is a minimum width: 1234 prints as "0001234", while an eight-digit number prints whole.
QString fNroAtendimento(ClientDataSet* Cds)
{
    return QStringLiteral("%1").arg(Cds->FieldByName(QStringLiteral("ID_Atendimento"))->AsInteger(), 7, 10,
                                    QLatin1Char('0'));
}

// The list has neither SELECT nor a trailing comma, so a query can append its own columns after
// one. Its table aliases exist only together with fSQLJuncoesIdentificacao. A Tipo_Exame outside 2
// to 7 gives a NULL Dsc_TipoExame.
QString fSQLColunasIdentificacao()
{
    return QStringLiteral(
        "A.ID_Cliente AS ID_CLIENTE, C.Nome AS Nome_Cliente, C.Fantasia, C.Nro_Docto AS CNPJ, C.Tipo_End, C.Endereco,"
        " C.End_Nro, C.Complemento, C.Bairro, C.Cod_Municipio, C.Cep, M.Nome AS MUNICIPIO, C.UF,"
        " A.ID_Funcionario, F.Nome AS Nome_Funcionario, F.IE_RG, F.Nro_Docto AS CPF,"
        " PF.Dta_Nascimento AS DTA_NASCIMENTO, PF.Sexo AS SEXO,"
        " A.ID_Atendimento, A.ID_Lotacao, CL.Descricao AS Dsc_Lotacao, CL.Cod_Setor, A.ID_Cargo,"
        " CG.Descricao AS Dsc_Cargo, CG.Cod_Cargo, COALESCE(A.ID_Local, 0) AS ID_LOCAL, CLS.Descricao AS Nome_Local,"
        " CLSA.Nro_Docto AS SCNPJ, CLSA.Tipo_End AS STipo_End, CLSA.Endereco AS SEndereco, CLSA.End_Nro AS SEnd_Nro,"
        " CLSA.Complemento AS SComplemento, CLSA.Bairro AS SBairro, CLSA.Cod_Municipio AS SCod_Municipio,"
        " CLSA.Cep AS SCep, MS.Nome AS SMunicipio, CLSA.UF AS SUF,"
        " CASE A.Tipo_Exame WHEN 2 THEN 'Admissional' WHEN 3 THEN 'Periódico' WHEN 4 THEN 'Retorno ao Trabalho'"
        " WHEN 5 THEN 'Mudança de Função' WHEN 6 THEN 'Demissional' WHEN 7 THEN 'Consulta Médica' END"
        " AS Dsc_TipoExame, CA.ID_MapRisco, CLSA.ID_MapRisco AS ID_MapRiscoLotaSub");
}

// The INNER JOINs make the client, the employee, the employee's Pess_Fisica record and the
// client's Cli_AD record mandatory: lacking one, the attendance returns no row. The LEFT JOINs
// keep the row and leave NULL columns, which print as blanks. The text starts without a space, so
// the caller must supply one after the alias A.
QString fSQLJuncoesIdentificacao()
{
    return QStringLiteral("INNER JOIN Pessoas C ON C.ID_Pessoa = A.ID_Cliente"
                          " INNER JOIN Pessoas F ON F.ID_Pessoa = A.ID_Funcionario"
                          " INNER JOIN Pess_Fisica PF ON PF.ID_Pessoa = A.ID_Funcionario"
                          " LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = A.ID_Lotacao"
                          " LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = A.ID_Cargo"
                          " INNER JOIN Cli_AD CA ON CA.ID_Cliente = A.ID_Cliente"
                          " LEFT JOIN Municipios M ON M.Cod_Municipio = C.Cod_Municipio"
                          " LEFT JOIN Cli_Lotacoes CLS ON CLS.ID_Lotacao = A.ID_Local"
                          " LEFT JOIN Cli_LotaSub CLSA ON CLSA.ID_Lotacao = A.ID_Local"
                          " LEFT JOIN Municipios MS ON MS.Cod_Municipio = CLSA.Cod_Municipio");
}

} // namespace vemo::packs
