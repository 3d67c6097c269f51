/*
 * Creates the label block that the audiometry forms share, resets it and fills it from dataset
 * rows. Labels are reached by name through RotulosFicha, so the names used when creating, clearing
 * and filling must agree. The labels are created first; each printing then clears them before
 * filling, because the filling functions leave some labels untouched when a field is empty. An
 * exam's row fills the block through pPreencheIdentificacaoAudio and pPreencheProfissionalAudio,
 * while a convocation uses pPreencheConvocacaoAudio with the row that fReferenciaConvocacao finds.
 */
#include "UFichaAudio.h"

#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"

#include <QDate>

namespace vemo::packs {

// The text ends without a comma or a space, so whatever a form appends must begin with its own.
// The filling functions read the columns by these aliases, so a renamed alias must change there
// too. A CASE without ELSE gives NULL for codes it doesn't list. An exam with ordExame 1 reads
// "Referencial" even when Ex_Referencial is 1.
const char* const kSQLColunasAudio =
    "A.ID_Empresa, A.ID_Cliente, C.Nome AS Nome_Cliente, C.Nro_Docto AS CNPJ_Cliente, A.ID_Funcionario, "
    "F.Nome AS Nome_Funcionario, F.IE_RG AS RG, PF.Dta_Nascimento AS DTA_NASCIMENTO, "
    "(CASE PF.Sexo WHEN 0 THEN 'Masculino' WHEN 1 THEN 'Feminino' END) AS SEXO, PF.Est_Civil, FAD.Raca, "
    "FAD.Tipo_Sanguineo, PF.Dta_ExpedicaoRG, PF.Orgao_EmissorRG, PF.UF_RG, F.Nro_Docto AS CPF, "
    "(CASE A.Tipo_Exame WHEN 2 THEN 'Admissional' WHEN 3 THEN 'Periódico' WHEN 4 THEN 'Retorno ao Trabalho' "
    "WHEN 5 THEN 'Mudança de Função' WHEN 6 THEN 'Demissional' WHEN 7 THEN 'Consulta Médica' END) AS Dsc_TipoExame, "
    "AE.Dta_Exame AS DTA_EXAME, "
    "(CASE WHEN AE.ordExame = 1 OR AA.Ex_Referencial = 0 THEN 'Referencial' WHEN AA.Ex_Referencial = 1 THEN 'Sequencial'"
    " END) AS EX_REFERENCIAL, "
    "AE.ID_Profissional, P.Nome AS Nome_Profissional, PCFG.Medico, PCFG.Fonoaudiologo, PCFG.Nro_CRM, PCFG.UF_CRM, "
    "PCFG.Nro_CRFa, PCFG.UF_CRFa, CA.Ass_ProfTec, PCFG.Assinatura, PCFG.Img_Assinatura, "
    "A.ID_Local, A.ID_Lotacao, CL.Descricao AS Dsc_Lotacao, CL.Cod_Setor, A.ID_Cargo, CG.Descricao AS Dsc_Cargo, "
    "CG.Cod_Cargo, E.Descricao AS Equipamento, E.Fabricante AS FABRICANTE, E.Modelo AS MODELO, "
    "E.Dta_Afericao AS DTA_AFERICAO";

// The inner joins drop the exam altogether when the client has no Cli_Ad row or the employee no
// Pess_Fisica or Func_Ad row. Workplace, job, audiometer and professional are outer joins, so the
// exam still prints without them. The trailing space lets a WHERE follow directly.
const char* const kSQLJuncoesAudio =
    "FROM Atend_Audio AA "
    "INNER JOIN Atendimentos A ON A.ID_Atendimento = AA.ID_Atendimento "
    "INNER JOIN Atend_Exames AE ON AE.ID_Atendimento = AA.ID_Atendimento AND AE.ID_Exame = AA.ID_Exame "
    "INNER JOIN Pessoas C ON C.ID_Pessoa = A.ID_Cliente "
    "INNER JOIN Pessoas F ON F.ID_Pessoa = A.ID_Funcionario "
    "LEFT OUTER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = A.ID_Lotacao "
    "LEFT OUTER JOIN Cli_Cargos CG ON CG.ID_Cargo = A.ID_Cargo "
    "INNER JOIN Cli_Ad CA ON A.ID_Cliente = CA.ID_Cliente "
    "INNER JOIN Pess_Fisica PF ON PF.ID_Pessoa = A.ID_Funcionario "
    "INNER JOIN Func_Ad FAD ON FAD.ID_Funcionario = A.ID_Funcionario "
    "LEFT OUTER JOIN Equipamentos E ON E.ID_Equipamento = AA.ID_Audiometro "
    "LEFT OUTER JOIN Pessoas P ON P.ID_Pessoa = AE.ID_Profissional "
    "LEFT OUTER JOIN Prof_Cfg PCFG ON PCFG.ID_Profissional = AE.ID_Profissional ";

namespace {

// The labels that pLimpaIdentificacaoAudio sets to empty text. The audiometry date and the
// professional's kind and name are left out because they get a placeholder instead.
const char* const kRotulosBloco[] = {
    "QRLbNro",         "QRLbNome_Cliente", "QRLbCNPJ",      "QRLbNome_Funcionario", "QRLbRG",
    "QRLbEstCivil",    "QRLbRaca",         "QRLbTipoSanguineo", "QRLbSexo",         "QRLbIdade",
    "QRLbCPF",         "QRLbDsc_Lotacao",  "QRLbDsc_Cargo", "QRLbTipoAudio",        "QRLbAudiometro",
    "QRLbRegistro",
};

// Marital status and blood type of the row Pessoa, race of the row Raca.
void pTabelasAudio(const RotulosFicha& R, ClientDataSet* Pessoa, ClientDataSet* Raca)
{
    // The default of -1 keeps NULL apart from code 0, which prints "Não Informado". For the race,
    // -1 fails the range check below and leaves the label empty.
    const int civil = fInteiroFicha(Pessoa, "Est_Civil", -1);
    R.Texto("QRLbEstCivil", civil == 0 ? QStringLiteral("Não Informado") : fEstadoCivilFicha(civil));
    static const char* const racas[] = {"Não Informado", "Branca", "Negra", "Parda", "Amarela"};
    const int raca = fInteiroFicha(Raca, "Raca", -1);
    R.Texto("QRLbRaca", raca >= 0 && raca < 5 ? QString::fromUtf8(racas[raca]) : QString());
    const int sangue = fInteiroFicha(Pessoa, "Tipo_Sanguineo", -1);
    R.Texto("QRLbTipoSanguineo", sangue == 0 ? QStringLiteral("Não Informado") : fTipoSanguineoFicha(sangue));
}

} // namespace

int fInteiroFicha(ClientDataSet* d, const char* sCampo, int iPadrao)
{
    // NULL is tested first because toInt() turns text that isn't a number into 0, which would hide
    // iPadrao.
    return fNuloFicha(d, QLatin1String(sCampo)) ? iPadrao : fValorFicha(d, QLatin1String(sCampo)).toInt();
}

ReportLabel* pCriaIdentificacaoAudio(RotulosFicha& R, Band* d, const QString& sTitulo)
{
    auto* titulo = d->Add<ReportLabel>(QStringLiteral("QRLbTitulo"), 0, 0, kLarguraFichaAudio, 20);
    titulo->SetFont(ReportFont(QStringLiteral("Arial"), 12, fsBold));
    titulo->SetAlignment(Qt::AlignHCenter);
    titulo->SetCaption(sTitulo);
    // The last three numbers are x, y and width. The rightmost pair of a row ends at the form's
    // width, as in 600 + 118 = 718 or 490 + 228 = 718, so widening one pair means narrowing its
    // neighbours.
    R.Par(d, QStringLiteral("Nº:"), "QRLbNro", 600, 4, 118);
    R.Par(d, QStringLiteral("Empresa:"), "QRLbNome_Cliente", 0, 32, 480);
    R.Par(d, QStringLiteral("CNPJ:"), "QRLbCNPJ", 490, 32, 228);
    R.Par(d, QStringLiteral("Ambiente de Trabalho:"), "QRLbDsc_Lotacao", 0, 56, 360);
    R.Par(d, QStringLiteral("Cargo:"), "QRLbDsc_Cargo", 370, 56, 348);
    R.Par(d, QStringLiteral("Funcionário:"), "QRLbNome_Funcionario", 0, 80, 400);
    R.Par(d, QStringLiteral("RG:"), "QRLbRG", 410, 80, 170);
    R.Par(d, QStringLiteral("CPF:"), "QRLbCPF", 590, 80, 128);
    R.Par(d, QStringLiteral("Idade:"), "QRLbIdade", 0, 104, 120);
    R.Par(d, QStringLiteral("Sexo:"), "QRLbSexo", 130, 104, 110);
    R.Par(d, QStringLiteral("Estado Civil:"), "QRLbEstCivil", 250, 104, 160);
    R.Par(d, QStringLiteral("Raça "), "QRLbRaca", 420, 104, 120);
    R.Par(d, QStringLiteral("Tipo Sanguíneo"), "QRLbTipoSanguineo", 550, 104, 168);
    R.Par(d, QStringLiteral("Data da Audiometria:"), "QRLbDtaAudio", 250, 131, 200);
    R.Par(d, QStringLiteral("Tipo Audiometria:"), "QRLbTipoAudio", 470, 131, 248);
    R.Par(d, QStringLiteral("Audiômetro:"), "QRLbAudiometro", 0, 158, kLarguraFichaAudio);
    return titulo;
}

void pCriaProfissionalAudio(RotulosFicha& R, Band* Banda, double y)
{
    const QFont negrito = ReportFont(QStringLiteral("Arial"), 8, fsBold);
    R.Valor(Banda, "QRLbTipoProfissional", 0, y, 300)->SetAlignment(Qt::AlignHCenter);
    R.Valor(Banda, "QRLbNomeProfissional", 0, y + 14, 300)->SetAlignment(Qt::AlignHCenter);
    R.Valor(Banda, "QRLbRegistro", 0, y + 28, 300)->SetAlignment(Qt::AlignHCenter);
    // The lookup by name needs the labels just created above, so this loop has to come after them.
    // The register keeps its default font.
    for (const char* n : {"QRLbTipoProfissional", "QRLbNomeProfissional"})
        R[n]->SetFont(negrito);
}

// Has to run before each filling: a row without a birth date, exam date or register number doesn't
// touch those labels, and the text of the row before would stay.
void pLimpaIdentificacaoAudio(const RotulosFicha& R)
{
    for (const char* n : kRotulosBloco)
        R.Texto(n, {});
    R.Texto("QRLbDtaAudio", QStringLiteral("___/___/____"));
    R.Texto("QRLbTipoProfissional", QStringLiteral("Profissional Examinador(a)"));
    R.Texto("QRLbNomeProfissional", QStringLiteral("Assinatura e Carimbo"));
}

void pPreencheIdentificacaoAudio(const RotulosFicha& R, ClientDataSet* d)
{
    const auto v = [d](const char* c) { return fValorFicha(d, QLatin1String(c)); };
    R.Texto("QRLbNro", v("ID_Atendimento"));
    R.Texto("QRLbNome_Cliente", v("Nome_Cliente"));
    R.Texto("QRLbCNPJ", fMascaraFicha(v("CNPJ_Cliente"), kMascaraCNPJ));
    R.Texto("QRLbNome_Funcionario", v("Nome_Funcionario"));
    // The issuing body follows the number only when there is one, so no loose " / " is printed.
    R.Texto("QRLbRG", v("Orgao_EmissorRG").isEmpty() ? v("RG") : v("RG") + QStringLiteral(" / ") + v("Orgao_EmissorRG"));
    // The exam's query brings the race along with the personal data, so one row serves as both
    // arguments.
    pTabelasAudio(R, d, d);
    R.Texto("QRLbSexo", v("SEXO"));
    if (!fNuloFicha(d, QStringLiteral("DTA_NASCIMENTO"))) {
        // The age is the one on the day of the exam, so a form printed again years later still
        // shows the same age. Today's date stands in only when the exam has no date.
        const QDate referencia = fNuloFicha(d, QStringLiteral("DTA_EXAME"))
                                     ? QDate::currentDate()
                                     : d->FieldByName(QStringLiteral("DTA_EXAME"))->AsDate();
        R.Texto("QRLbIdade", fIdade(d->FieldByName(QStringLiteral("DTA_NASCIMENTO"))->AsDate(), referencia));
    }
    R.Texto("QRLbCPF", fMascaraFicha(v("CPF"), kMascaraCPF));
    R.Texto("QRLbDsc_Lotacao", v("Dsc_Lotacao"));
    R.Texto("QRLbDsc_Cargo", v("Dsc_Cargo"));
    // Without a date the blanks set by pLimpaIdentificacaoAudio stay, to be filled in by hand.
    if (!fNuloFicha(d, QStringLiteral("DTA_EXAME")))
        R.Texto("QRLbDtaAudio", fDataFicha(d, QStringLiteral("DTA_EXAME")));
    R.Texto("QRLbTipoAudio", v("EX_REFERENCIAL"));
}

ClientDataSet* fReferenciaConvocacao(ClientDataSet* Linha, ClientDataSet* Referencia)
{
    if (!Referencia || !Referencia->Active() || !Linha->Active() || Linha->IsEmpty())
        return nullptr;
    // Both columns must match, since the reference row belongs to one employee of one client.
    // Locate moves Referencia's own cursor and the same dataset is returned, so the result holds
    // only until something moves that cursor again.
    const bool achou = Referencia->Locate(QStringLiteral("ID_Cliente;ID_Funcionario"),
                                          QVariantList{Linha->FieldByName(QStringLiteral("ID_Cliente"))->Value(),
                                                       Linha->FieldByName(QStringLiteral("ID_Funcionario"))->Value()});
    return achou ? Referencia : nullptr;
}

void pPreencheConvocacaoAudio(const RotulosFicha& R, ClientDataSet* Linha, ClientDataSet* Referencia)
{
    // These two are written before the check for rows, so a form without any employee shows them
    // too. QRLbExameMedico isn't created by pCriaIdentificacaoAudio; the form has to supply it.
    R.Texto("QRLbExameMedico", QStringLiteral("Periódico"));
    R.Texto("QRLbTipoAudio", QStringLiteral("Ref. (  )  Seq. (  )"));
    if (!Linha->Active() || Linha->IsEmpty())
        return;
    // Takes the dataset as an argument, unlike the lambda of the same name in the other functions,
    // because the fields come from two rows.
    const auto v = [](ClientDataSet* d, const char* c) { return fValorFicha(d, QLatin1String(c)); };
    R.Texto("QRLbNome_Cliente", v(Referencia, "Nome_Cliente"));
    R.Texto("QRLbCNPJ", fMascaraFicha(v(Referencia, "CNPJ_Cliente"), kMascaraCNPJ));
    R.Texto("QRLbNome_Funcionario", v(Linha, "Nome_Funcionario"));
    const QString uf = v(Referencia, "UF_RG");
    // The RG is completed with its state here, whereas the exam's form uses the issuing body.
    R.Texto("QRLbRG", uf.isEmpty() ? v(Linha, "RG") : v(Linha, "RG") + QStringLiteral(" / ") + uf);
    pTabelasAudio(R, Linha, Referencia);
    // The convocation row holds the sex as a code, while the exam's query already delivers the
    // word.
    R.Texto("QRLbSexo", v(Linha, "Sexo") == QLatin1String("0") ? QStringLiteral("Masculino")
                                                                : QStringLiteral("Feminino"));
    if (!fNuloFicha(Linha, QStringLiteral("Dta_Nascimento")))
        R.Texto("QRLbIdade",
                fIdade(Linha->FieldByName(QStringLiteral("Dta_Nascimento"))->AsDate(), QDate::currentDate()));
    R.Texto("QRLbCPF", fMascaraFicha(v(Linha, "CPF"), kMascaraCPF));
    R.Texto("QRLbDsc_Lotacao", v(Linha, "Dsc_Amb"));
    R.Texto("QRLbDsc_Cargo", v(Linha, "Dsc_Cargo"));
}

void pPreencheProfissionalAudio(const RotulosFicha& R, ClientDataSet* d, ReportImage* Assinatura)
{
    const auto v = [d](const char* c) { return fValorFicha(d, QLatin1String(c)); };
    const int profissional = fInteiroFicha(d, "ID_Profissional", 0);
    // Name and register are written only when present, so the defaults from
    // pLimpaIdentificacaoAudio remain for a signature and stamp by hand. Number 1234 and state SP
    // print as "CRM: 1234/SP".
    const auto profissao = [&](const QString& sTipo, const char* sNro, const char* sUF, const QString& sConselho) {
        R.Texto("QRLbTipoProfissional", sTipo);
        if (!v("Nome_Profissional").isEmpty())
            R.Texto("QRLbNomeProfissional", v("Nome_Profissional"));
        if (!v(sNro).isEmpty())
            R.Texto("QRLbRegistro", sConselho + v(sNro) + u'/' + v(sUF));
    };
    // In these flags 0 means yes, so the default of 1 makes NULL count as no. Someone marked as
    // both prints as a doctor, because that test comes first.
    if (fInteiroFicha(d, "Medico", 1) == 0 && profissional > 0)
        profissao(QStringLiteral("Médico(a) Examinador(a)"), "Nro_CRM", "UF_CRM", QStringLiteral("CRM: "));
    else if (fInteiroFicha(d, "Fonoaudiologo", 1) == 0 && profissional > 0)
        profissao(QStringLiteral("Fonoaudiólogo (a)"), "Nro_CRFa", "UF_CRFa", QStringLiteral("CRFa: "));
    // Cleared before the conditions are tested, so the signature of an earlier professional can't
    // stay on a form that should have none.
    Assinatura->Clear();
    if (v("Ass_ProfTec") == QLatin1String("0") && v("Assinatura") == QLatin1String("0")
        && !fNuloFicha(d, QStringLiteral("Img_Assinatura")))
        Assinatura->LoadFromData(d->FieldByName(QStringLiteral("Img_Assinatura"))->AsBytes());
}

} // namespace vemo::packs
