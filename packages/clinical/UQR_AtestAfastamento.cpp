#include "UQR_AtestAfastamento.h"

#include "UAtestAfastamentoRegras.h"
#include "UQR_Clinicos.h"

#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportMemo.h"
#include "platform/report/ReportRichText.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/ui/TagHint.h"

#include <QDate>

namespace vemo::packs {

namespace {

constexpr double kLargura = 718;

// The provider company's technical responsible.
const char* const kSQLResponsavelTecnico =
    "SELECT EC.ID_RespTecnico AS ID_RT, RT.Nome AS Nome_RT, PC.Nro_CRM AS NroCRM_RT, PC.UF_CRM AS UFCRM_RT,"
    " PC.Med_NroRegistro AS MedNroRegistro_RT, PC.UF_NroRegistro AS UFNroRegistro_RT"
    " FROM Emp_Cfg EC INNER JOIN Pessoas RT ON RT.ID_Pessoa = EC.ID_RespTecnico"
    " LEFT JOIN Prof_Cfg PC ON PC.ID_Profissional = EC.ID_RespTecnico"
    " WHERE EC.ID_Empresa = :ID_Empresa";

const std::initializer_list<const char*> kCorpo = {
    "QRLbNome_Cliente", "QRLbCNPJ",   "QRLbEndereco",     "QRLbNome_Funcionario", "QRLbCPF",
    "QRLbRG",           "QRLbIdade",  "QRLbSexo",         "QRLbEst_Civil",        "QRLbTipo_Sanguineo",
    "QRLbDsc_Lotacao",  "QRLbDsc_Cargo", "QRLbCausa",     "QRLbOrigem",           "QRLbCID",
    "QRLbDscCID",       "QRLbDefinitivo", "QRLbCAT",      "QRLbEspecialidade",    "QRLbNomeMedico",
    "QRLbCRMMedico"};

} // namespace

QString fSQLAtesAfastamento()
{
    return QStringLiteral(
        "SELECT AB.ID_Afastamento AS ID_Absenteismo, AB.ID_Cliente, C.Nome AS Nome_Cliente, C.Nro_Docto AS CNPJ,"
        " C.Tipo_End, C.Endereco, C.End_Nro, C.Complemento, C.Bairro, C.Cod_Municipio, M.Nome AS Municipio, C.Cep,"
        " C.UF, AB.ID_Funcionario, F.Nome AS Nome_Funcionario, F.Nro_Docto AS CPF, F.IE_RG AS RG, PF.Dta_Nascimento,"
        " CASE PF.Sexo WHEN 0 THEN 'Masculino' WHEN 1 THEN 'Feminino' END AS Sexo,"
        " CASE PF.Est_Civil WHEN 0 THEN 'Não Informado' WHEN 1 THEN 'Solteiro(a)' WHEN 2 THEN 'Casado(a)'"
        " WHEN 3 THEN 'Viúvo(a)' WHEN 4 THEN 'Seperado(a)' WHEN 5 THEN 'Divorciado(a)' WHEN 6 THEN 'Outro' END"
        " AS Est_Civil,"
        " CASE FA.Tipo_Sanguineo WHEN 0 THEN 'Não Informado' WHEN 1 THEN 'A+' WHEN 2 THEN 'A-' WHEN 3 THEN 'B+'"
        " WHEN 4 THEN 'B-' WHEN 5 THEN 'O+' WHEN 6 THEN 'O-' WHEN 7 THEN 'AB+' WHEN 8 THEN 'AB-' END AS Tipo_Sanguineo,"
        " CL.codAmb AS Cod_Lotacao, CL.Descricao AS Dsc_Lotacao, CG.Cod_Cargo, CG.Descricao AS Dsc_Cargo,"
        // The motive's kind: 1 occupational, 2 health care, 3 not health related.
        " CASE MA.tpMotAfast WHEN 1 THEN 'Ocupacional' WHEN 2 THEN 'Assistencial'"
        " WHEN 3 THEN 'Não Relacionado á Saúde' END AS Orig_Afastamento,"
        " AB.ID_MotAfast AS ID_CausaAfast, MA.Descricao AS Causa_Afastamento, AT.codCID AS Cid10_Cod,"
        " COALESCE(CD.DESCR, AT.Dsc_CID) AS Cid10_Dsc, CASE AT.Nexo WHEN 0 THEN 'Sim' WHEN 1 THEN 'Não' END AS Nexo,"
        " AB.dtIniAfast AS Dta_Afastamento, AB.hrIniAfast AS Hora_Afastamento, AB.dtTermAfast AS Dta_Retorno,"
        " AB.hrTermAfast AS Hora_Retorno,"
        " (SELECT SUM(I.qtdDiasAfast) FROM Afast_InfoAtestado I WHERE I.ID_Afastamento = AB.ID_Afastamento)"
        " AS Dias_Atestados,"
        " AT.dtAtendimento AS Dta_Atestado, AT.ASO_Externo, AT.ID_Medico,"
        " CASE WHEN AT.ASO_Externo = 1 THEN PM.Nome ELSE COALESCE(AT.nmEmit, AT.Nome_Medico) END AS Nome_Medico,"
        " CASE WHEN AT.ASO_Externo = 1 THEN PC.Nro_CRM ELSE AT.nrOc END AS NRO_CRM,"
        " CASE WHEN AT.ASO_Externo = 1 THEN PC.UF_CRM ELSE AT.ufOC END AS UF_CRM,"
        " PC.ID_Especialidade, ESP.Descricao || ' - Coordenador do PCMSO' AS Especialidade,"
        " PC.Med_NroRegistro, PC.UF_NroRegistro, PC.Assinatura, PC.Img_Assinatura, AD.observacao AS Obs, AB.Dta_Cad,"
        " CASE WHEN CT.ID_CAT IS NOT NULL THEN 0 ELSE 1 END AS Emitiu_CAT, CT.Dta_Emissao AS Dta_EmissaoCAT,"
        " CT.nrCat AS Nro_CAT"
        " FROM Afastamento AB"
        " INNER JOIN Pessoas C ON C.ID_Pessoa = AB.ID_Cliente"
        " INNER JOIN Pessoas F ON F.ID_Pessoa = AB.ID_Funcionario"
        " LEFT JOIN Pess_Fisica PF ON PF.ID_Pessoa = AB.ID_Funcionario"
        " LEFT JOIN Func_Ad FA ON FA.ID_Funcionario = AB.ID_Funcionario"
        " LEFT JOIN Func_Lotacoes FL ON FL.ID_Ocupacao = AB.ID_Ocupacao"
        " LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = FL.ID_Lotacao"
        " LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = FL.ID_Cargo"
        " LEFT JOIN MotAfast MA ON MA.ID_MotAfast = AB.ID_MotAfast"
        // The latest medical certificate of the absence.
        " LEFT JOIN LATERAL (SELECT * FROM Afast_InfoAtestado I WHERE I.ID_Afastamento = AB.ID_Afastamento"
        " ORDER BY I.dtAtendimento DESC, I.ID_InfoAtestado DESC LIMIT 1) AT ON TRUE"
        " LEFT JOIN CID10 CD ON CD.Cod_CID10 = AT.codCID"
        // A work accident's absence (motive "01") prints the employee's
        // latest communication of an accident up to the absence's start.
        " LEFT JOIN LATERAL (SELECT K.ID_CAT, K.Dta_Emissao, K.nrCat FROM CAT K WHERE MA.codMotAfast = '01'"
        " AND K.ID_Cliente = AB.ID_Cliente AND K.ID_Funcionario = AB.ID_Funcionario AND K.dtAcid <= AB.dtIniAfast"
        " ORDER BY K.dtAcid DESC, K.ID_CAT DESC LIMIT 1) CT ON TRUE"
        " LEFT JOIN Afast_Ad AD ON AD.ID_Afastamento = AB.ID_Afastamento"
        " LEFT JOIN Prof_Cfg PC ON PC.ID_Profissional = AT.ID_Medico"
        " LEFT JOIN Pessoas PM ON PM.ID_Pessoa = AT.ID_Medico"
        " LEFT JOIN Especialidades ESP ON ESP.ID_Especialidade = PC.ID_Especialidade"
        " LEFT JOIN Municipios M ON M.Cod_Municipio = C.Cod_Municipio"
        " WHERE AB.ID_Afastamento = :ID_Absenteismo");
}

TQRFrm_AtestAfastamento::TQRFrm_AtestAfastamento()
  : m_rotulos(new RotulosFicha)
{
    setObjectName(QStringLiteral("QRFrm_AtestAfastamento"));
    SetCaption(QStringLiteral("Vemo® q5 - Atestado de Afastamento"));
    CdsAtesAfastamento = fNovoCdsFicha(this, "CdsAtesAfastamento");
    CdsResponsavelTecnico = fNovoCdsFicha(this, "CdsResponsavelTecnico");
    CdsEmpresa = fNovoCdsFicha(this, "CdsEmpresa");
    QuickRep1 = fNovoRelatorioClinico(this, QStringLiteral("Vemo® q5 - Atestado de Afastamento"), CdsAtesAfastamento);
    RotulosFicha& R = *m_rotulos;
    const QFont normal = ReportFont(QStringLiteral("Arial"), 9);
    const auto par = [&](Band* b, const QString& titulo, const char* nome, double x, double y, double w) {
        auto* l = R.Par(b, titulo, nome, x, y, w);
        return l;
    };

    // Header: logo, the provider's name and address, the issue and the absence's number.
    Band* ph = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 96);
    QRImgLogo = ph->Add<ReportImage>(QStringLiteral("QRImgLogo"), 0, 0, 127, 83);
    QRImgLogo->SetStretch(true);
    QRImgLogo->SetKeepAspect(true);
    QRLbNome_Empresa = ph->Add<ReportLabel>(QStringLiteral("QRLbNome_Empresa"), 140, 4, 578, 24);
    QRLbNome_Empresa->SetFont(ReportFont(QStringLiteral("Times New Roman"), 14, fsBold));
    QRLbEndereco_Empresa = ph->Add<ReportLabel>(QStringLiteral("QRLbEndereco_Empresa"), 140, 30, 578, 30);
    QRLbEndereco_Empresa->SetFont(ReportFont(QStringLiteral("Times New Roman"), 9));
    QRLbEndereco_Empresa->SetWordWrap(true);
    R.Legenda(ph, 140, 66, 50, QStringLiteral("Emissão:"));
    auto* emissao = ph->Add<ReportSysData>(QStringLiteral("QRSysDataEmissao"), 190, 66, 200, 14);
    emissao->SetData(SysDataKind::DateTime);
    emissao->SetFont(ReportFont(QStringLiteral("Arial"), 8));
    R.Legenda(ph, 540, 66, 98, QStringLiteral("Absenteismo Nº:"));
    QRLbNroAbsenteismo = R.Valor(ph, "QRLbNroAbsenteismo", 638, 66, 80);
    QRLbNroAbsenteismo->SetAlignment(Qt::AlignRight);
    ph->Add<ReportShape>(QString(), 0, 88, kLargura, 1)->SetShape(ShapeType::HorLine);

    // The certificate, once for the absence: the identification, then a
    // chain of bands so that the sentence and the observations print whole,
    // what follows them moving down as they grow.
    QRGroupFunc = QuickRep1->AddGroup(QStringLiteral("QRGroupFunc"), QStringLiteral("CdsAtesAfastamento.ID_Absenteismo"), 0);
    QRBandFooterFunc = QRGroupFunc->AddFooter(QStringLiteral("QRBandFooterFunc"), 160);
    Band* b = QRBandFooterFunc;
    auto* titulo = b->Add<ReportLabel>(QStringLiteral("QRLbTitulo"), 0, 4, kLargura, 24);
    titulo->SetFont(ReportFont(QStringLiteral("Arial"), 14, fsBold));
    titulo->SetAlignment(Qt::AlignHCenter);
    titulo->SetCaption(QStringLiteral("ATESTADO DE AFASTAMENTO"));

    R.Legenda(b, "QRLbCapEmpresa", 0, 40, 60, QStringLiteral("Empresa"));
    R.Valor(b, "QRLbNome_Cliente", 60, 40, 420);
    par(b, QStringLiteral("CNPJ/CPF/CEI"), "QRLbCNPJ", 490, 40, 228);
    par(b, QStringLiteral("Endereço"), "QRLbEndereco", 0, 56, kLargura);
    b->Add<ReportShape>(QString(), 0, 76, kLargura, 1)->SetShape(ShapeType::HorLine);

    par(b, QStringLiteral("Funcionário"), "QRLbNome_Funcionario", 0, 82, 480);
    par(b, QStringLiteral("CPF"), "QRLbCPF", 490, 82, 228);
    par(b, QStringLiteral("RG"), "QRLbRG", 0, 98, 180);
    par(b, QStringLiteral("Idade"), "QRLbIdade", 190, 98, 120);
    par(b, QStringLiteral("Sexo"), "QRLbSexo", 320, 98, 120);
    par(b, QStringLiteral("Estado Civil"), "QRLbEst_Civil", 450, 98, 268);
    par(b, QStringLiteral("Tipo Sanguíneo"), "QRLbTipo_Sanguineo", 0, 114, 180);
    par(b, QStringLiteral("Ambiente de Trabalho"), "QRLbDsc_Lotacao", 190, 114, 528);
    par(b, QStringLiteral("Cargo"), "QRLbDsc_Cargo", 0, 130, kLargura);
    b->Add<ReportShape>(QString(), 0, 150, kLargura, 1)->SetShape(ShapeType::HorLine);

    Band* atestado = b->AddChild(QStringLiteral("ChildBandAtestado"), 80);
    QRRichAtestado = atestado->Add<ReportRichText>(QStringLiteral("QRRichAtestado"), 0, 6, kLargura, 60);
    QRRichAtestado->SetAutoStretch(true);

    Band* afastamento = atestado->AddChild(QStringLiteral("ChildBandAfastamento"), 64);
    par(afastamento, QStringLiteral("Causa do Afastamento:"), "QRLbCausa", 0, 0, 400);
    R.Valor(afastamento, "QRLbCAT", 410, 0, 308);
    R.Valor(afastamento, "QRLbCID", 0, 18, 200);
    R.Valor(afastamento, "QRLbDscCID", 200, 18, 518);
    par(afastamento, QStringLiteral("Origem Afastamento:"), "QRLbOrigem", 0, 36, 400);
    par(afastamento, QStringLiteral("Afastamento Definitivo:"), "QRLbDefinitivo", 410, 36, 308);

    // The observations over ruled lines to write on; a long text goes on
    // below them.
    Band* obs = afastamento->AddChild(QStringLiteral("ChildBandObs"), 136);
    QRMemoObs = obs->Add<ReportMemo>(QStringLiteral("QRMemoObs"), 0, 0, kLargura, 100);
    QRMemoObs->SetFont(normal);
    QRMemoObs->SetWordWrap(true);
    QRMemoObs->SetAutoStretch(true);
    for (int i = 0; i < 5; ++i)
        obs->Add<ReportShape>(QString(), 0, 16 + i * 20, kLargura, 1)->SetShape(ShapeType::HorLine);

    Band* assinaturas = obs->AddChild(QStringLiteral("ChildBandAssinaturas"), 260);
    QRLbLocalData = assinaturas->Add<ReportLabel>(QStringLiteral("QRLbLocalData"), 0, 0, kLargura, 16);
    QRLbLocalData->SetFont(normal);
    QRLbLocalData->SetAlignment(Qt::AlignHCenter);

    // The doctor's signature on the left, the employee's on the right.
    ImgAssinaturaMedico = assinaturas->Add<ReportImage>(QStringLiteral("ImgAssinaturaMedico"), 75, 44, 200, 60);
    ImgAssinaturaMedico->SetStretch(true);
    ImgAssinaturaMedico->SetKeepAspect(true);
    ImgAssinaturaMedico->SetCenter(true);
    assinaturas->Add<ReportShape>(QString(), 20, 108, 310, 1)->SetShape(ShapeType::HorLine);
    for (const auto& [nome, y] : {std::pair{"QRLbEspecialidade", 110}, std::pair{"QRLbNomeMedico", 124},
                                  std::pair{"QRLbCRMMedico", 138}})
        R.Valor(assinaturas, nome, 20, y, 310)->SetAlignment(Qt::AlignHCenter);
    assinaturas->Add<ReportShape>(QString(), 388, 108, 310, 1)->SetShape(ShapeType::HorLine);
    R.Legenda(assinaturas, 388, 110, 310, QStringLiteral("Assinatura do Funcionário(a)"))->SetAlignment(Qt::AlignHCenter);
    R.Legenda(assinaturas, 388, 124, 310, QStringLiteral("Autorizo a Publicação do CID neste Atestado."), false)
        ->SetAlignment(Qt::AlignHCenter);

    // Footer: the filing note, the technical responsible, the contact line, the page.
    Band* rodape = QuickRep1->findChild<Band*>(QStringLiteral("PageFooterBand1"));
    rodape->SetHeight(84);
    auto* arquivo = rodape->Add<ReportLabel>(QStringLiteral("QRLbArquivo"), 0, 2, kLargura, 14);
    arquivo->SetFont(ReportFont(QStringLiteral("Arial"), 7));
    arquivo->SetAlignment(Qt::AlignHCenter);
    arquivo->SetCaption(QStringLiteral("Este documento deve ser arquivado no Departamento Médico da Empresa ou do serviço"
                                       " contratado, na ficha do funcionário."));
    // The technical responsible's line takes two lines with the longest name.
    QRRichRespTecnico = rodape->Add<ReportRichText>(QStringLiteral("QRRichRespTecnico"), 0, 18, kLargura, 26);
    QRLbContato_Empresa = rodape->Add<ReportLabel>(QStringLiteral("QRLbContato_Empresa"), 0, 46, kLargura, 14);
    QRLbContato_Empresa->SetFont(ReportFont(QStringLiteral("Times New Roman"), 8));
    QRLbContato_Empresa->SetAlignment(Qt::AlignHCenter);
    rodape->findChild<ReportSysData*>(QStringLiteral("QRSysDataNro_Pagina"))->SetTop(64);

    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };
    QRBandFooterFunc->BeforePrint = [this](Band&, bool&) { QRBandFooterFuncBeforePrint(); };
}

TQRFrm_AtestAfastamento::~TQRFrm_AtestAfastamento()
{
    delete m_rotulos;
}

void TQRFrm_AtestAfastamento::QuickRep1BeforePrint(Report& r)
{
    QRLbNroAbsenteismo->SetCaption({});
    pCarregaDados(r, CdsAtesAfastamento, [this] {
        const auto p = fParametrosInteiros(Hint(this), 2);
        if (!p)
            throw Exception(kErroRelatorio);
        const qint64 empresa = (*p)[0];
        DM1->pRetornaDataSetServer(CdsAtesAfastamento, fSQLAtesAfastamento(),
                                   {{QStringLiteral("ID_Absenteismo"), (*p)[1]}});
        CdsAtesAfastamento->FieldByName(QStringLiteral("Cep"))->SetEditMask(kMascaraCEP);
        DM1->pRetornaDataSetServer(CdsResponsavelTecnico, QString::fromUtf8(kSQLResponsavelTecnico),
                                   {{QStringLiteral("ID_Empresa"), empresa}});
        DM1->pRetornaDataSetServer(CdsEmpresa, kSQLEmpresaFicha, {{QStringLiteral("ID_Empresa"), empresa}});
        CdsEmpresa->FieldByName(QStringLiteral("Cep"))->SetEditMask(kMascaraCEP);
        if (!CdsEmpresa->IsEmpty()) {
            QRLbNome_Empresa->SetCaption(fValorFicha(CdsEmpresa, QStringLiteral("NOME_EMPRESA")));
            QRLbEndereco_Empresa->SetCaption(fEnderecoCompleto(CdsEmpresa, QString()));
            QRLbContato_Empresa->SetCaption(fContatoCompleto(CdsEmpresa, QString()));
            pLogoPrestador(int(empresa), fValorFicha(CdsEmpresa, QStringLiteral("Logotipop")), QRImgLogo);
        }
    });
    if (CdsAtesAfastamento->Active() && !CdsAtesAfastamento->IsEmpty())
        QRLbNroAbsenteismo->SetCaption(
            fValorFicha(CdsAtesAfastamento, QStringLiteral("ID_Absenteismo")).rightJustified(7, u'0'));
}

void TQRFrm_AtestAfastamento::QRBandFooterFuncBeforePrint()
{
    RotulosFicha& R = *m_rotulos;
    ClientDataSet* a = CdsAtesAfastamento;
    R.Limpa(kCorpo);
    QRMemoObs->SetLines({});
    QRRichAtestado->Clear();
    ImgAssinaturaMedico->Clear();
    ImgAssinaturaMedico->SetEnabled(true);
    R.Texto("QRLbCapEmpresa", QStringLiteral("Empresa"));
    const auto v = [a](const char* campo) { return fValorFicha(a, QLatin1String(campo)); };
    const auto data = [a](const char* campo) {
        return fNuloFicha(a, QLatin1String(campo)) ? QDate() : a->FieldByName(QLatin1String(campo))->AsDate();
    };

    // The client.
    R.Texto("QRLbNome_Cliente", v("Nome_Cliente"));
    const QString cnpj = v("CNPJ");
    R.Texto("QRLbCNPJ", fMascaraFicha(cnpj, cnpj.size() == 11 ? kMascaraCPF : kMascaraCNPJ));
    if (a->Active() && !a->IsEmpty())
        R.Texto("QRLbEndereco", fEnderecoCompleto(a, QString()));
    if (v("ASO_Externo") == QLatin1String("0"))
        R.Texto("QRLbCapEmpresa", QStringLiteral("Empresa*"));

    // The employee.
    R.Texto("QRLbNome_Funcionario", v("Nome_Funcionario"));
    R.Texto("QRLbRG", v("RG"));
    R.Texto("QRLbCPF", fMascaraFicha(v("CPF"), kMascaraCPF));
    R.Texto("QRLbSexo", v("Sexo"));
    R.Texto("QRLbEst_Civil", v("Est_Civil"));
    R.Texto("QRLbTipo_Sanguineo", v("Tipo_Sanguineo"));
    R.Texto("QRLbDsc_Lotacao", v("Dsc_Lotacao"));
    R.Texto("QRLbDsc_Cargo", v("Dsc_Cargo"));
    const QDate nascimento = data("Dta_Nascimento");
    if (nascimento.isValid()) {
        const QDate referencia = data("Dta_Afastamento").isValid() ? data("Dta_Afastamento") : data("Dta_Cad");
        R.Texto("QRLbIdade", fIdade(nascimento, referencia));
    }

    // The leave.
    const QString causa = v("Causa_Afastamento");
    R.Texto("QRLbCausa", causa.isEmpty() ? QStringLiteral("_________________________________") : causa);
    R.Texto("QRLbOrigem", v("Orig_Afastamento"));
    const QString cid = v("Cid10_Cod");
    if (!cid.isEmpty()) {
        R.Texto("QRLbCID", QStringLiteral("CID do Afastamento: ") + cid);
        R.Texto("QRLbDscCID", QStringLiteral("Descrição: ") + v("Cid10_Dsc"));
    } else {
        R.Texto("QRLbCID", QStringLiteral("CID do Afastamento: _______"));
    }
    // No record of an absence keeps whether the leave is definitive: the
    // answer stays for the doctor to write.
    R.Texto("QRLbDefinitivo", v("Afast_Definitivo"));
    if (v("Emitiu_CAT") == QLatin1String("0"))
        R.Texto("QRLbCAT", QStringLiteral("Teve registro de CAT: ") + fDataFicha(a, QStringLiteral("Dta_EmissaoCAT"))
                               + QStringLiteral(" Nº. ") + v("Nro_CAT"));

    // The certifying sentence, its days and dates in bold.
    const int atestados = v("Dias_Atestados").toInt();
    const PeriodoAfastamento periodo = fPeriodoAfastamento(data("Dta_Afastamento"), data("Dta_Retorno"), atestados);
    const FraseAtestado frase = fFraseAtestado(periodo.dias, data("Dta_Afastamento"), periodo.retorno);
    QRRichAtestado->SetDocument(
        fDocumentoNegrito(frase.texto, frase.negritos, RichAlign::Justify, QStringLiteral("Arial"), 11));

    QRMemoObs->SetText(QStringLiteral("Observações: ") + v("Obs"));
    const QDate atestado = data("Dta_Atestado").isValid() ? data("Dta_Atestado") : QDate::currentDate();
    QRLbLocalData->SetCaption(fValorFicha(CdsEmpresa, QStringLiteral("MUNICIPIO")) + QStringLiteral(", ")
                              + CDow(atestado, 0));

    // The doctor.
    if (!v("ID_Medico").isEmpty()) {
        R.Texto("QRLbEspecialidade", v("Especialidade"));
        R.Texto("QRLbNomeMedico", QStringLiteral("Dr(a). ") + v("Nome_Medico"));
        R.Texto("QRLbCRMMedico", QStringLiteral("CRM: ") + v("NRO_CRM") + u'/' + v("UF_CRM"));
        // The scanned signature only when the doctor allows its use.
        QImage imagem;
        if (fNuloFicha(a, QStringLiteral("Img_Assinatura")) || v("Assinatura") != QLatin1String("0")
            || !imagem.loadFromData(a->FieldByName(QStringLiteral("Img_Assinatura"))->AsBytes()))
            ImgAssinaturaMedico->SetEnabled(false);
        else
            ImgAssinaturaMedico->SetPicture(imagem);
    } else if (!v("Nome_Medico").isEmpty()) {
        R.Texto("QRLbEspecialidade", QStringLiteral("Dr(a). ") + v("Nome_Medico"));
        R.Texto("QRLbNomeMedico", QStringLiteral("CRM: ") + v("NRO_CRM") + u'/' + v("UF_CRM"));
    } else {
        R.Texto("QRLbEspecialidade", QStringLiteral("Assinatura/Carimbo"));
        R.Texto("QRLbNomeMedico", QStringLiteral("Médico"));
    }

    // The provider's technical responsible.
    pAssinaturaMedicos(CdsResponsavelTecnico, nullptr, QRRichRespTecnico);
}

VEMO_REGISTER_CLASS(TQRFrm_AtestAfastamento);

} // namespace vemo::packs

#include "moc_UQR_AtestAfastamento.cpp"
