#include "packages/tools/URelAnual.h"

#include "packages/support/UDM_Packs.h"
#include "packages/support/UFuncoes_Packs.h"
#include "packages/support/UPesquisa_Packs.h"

#include "core/rules/UDocumentos.h"
#include "core/rules/UTextos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/EditMask.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/CompositeReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo::packs {

namespace {

constexpr double kLargura = 718; // A4 between 10 mm margins

QString texto(ClientDataSet* ds, const char* campo)
{
    Field* f = ds->FindField(QString::fromLatin1(campo));
    return f ? f->AsString().trimmed() : QString();
}

QVariant valor(ClientDataSet* ds, const char* campo)
{
    Field* f = ds->FindField(QString::fromLatin1(campo));
    return f ? f->Value() : QVariant();
}

QString mascara(const QString& mask, const QString& v)
{
    return v.isEmpty() ? QString() : EditMask::formatMaskText(mask, v);
}

ReportLabel* rotulo(Band* b, const char* nome, double x, double y, double w, double h, const QString& t,
                    double pt = 10, int estilo = 0, Qt::Alignment a = Qt::AlignLeft)
{
    auto* l = b->Add<ReportLabel>(QString::fromLatin1(nome), x, y, w, h);
    l->SetFont(ReportFont(QStringLiteral("Arial"), pt, estilo));
    l->SetCaption(t);
    l->SetAlignment(a);
    return l;
}

// The page head of the report's inner pages.
void cabecalho(Report* r, const std::function<QString()>& pagina)
{
    Band* b = r->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 70);
    rotulo(b, "QRLbRelAnual", 0, 4, kLargura, 22, QStringLiteral("RELATÓRIO ANUAL"), 13, fsBold, Qt::AlignHCenter);
    rotulo(b, "QRLbPrograma", 0, 28, kLargura, 18, QStringLiteral("PROGRAMA DE CONTROLE MÉDICO DE SAÚDE OCUPACIONAL"),
           10, fsBold, Qt::AlignHCenter);
    auto* pag = rotulo(b, "QRLbPagina", kLargura - 120, 4, 120, 18, QString(), 9, 0, Qt::AlignRight);
    pag->OnPrint = [pagina](TextControl&, QString& t) { t = pagina(); };
    auto* linha = b->Add<ReportShape>(QStringLiteral("QRShpCabecalho"), 0, 60, kLargura, 2);
    linha->SetShape(ShapeType::HorLine);
}

} // namespace

// --- TQRFrm_RelAnual --------------------------------------------------------------------------

TQRFrm_RelAnual::TQRFrm_RelAnual(const DadosRelAnual& Dados) : m_dados(Dados)
{
    SetCaption(QStringLiteral("Vemo® q5 - Relatório Anual"));
    const QVariantMap& e = m_dados.Empresa;
    const bool lotacao = !e.value(QStringLiteral("nome_subloc")).toString().isEmpty();
    const QString periodo = m_dados.dInicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ")
                            + m_dados.dFim.toString(QStringLiteral("dd/MM/yyyy"));

    QRCompositeReport1 = new CompositeReport(this);
    QRCompositeReport1->setObjectName(QStringLiteral("QRCompositeReport1"));
    QRCompositeReport1->SetReportTitle(QStringLiteral("Vemo® q5 - Relatório Anual"));

    // Cover.
    QRCapa = new Report(this);
    QRCapa->setObjectName(QStringLiteral("QRCapa"));
    QRCapa->SetPrintIfEmpty(true);
    {
        Band* t = QRCapa->AddBand(BandType::Title, QStringLiteral("TitleBand1"), 1000);
        rotulo(t, "QRLbRelatorio", 0, 120, kLargura, 40, QStringLiteral("RELATÓRIO"), 26, fsBold, Qt::AlignHCenter);
        auto* prog = rotulo(t, "QRLbPrograma", 60, 180, kLargura - 120, 60,
                            QStringLiteral("PROGRAMA DE CONTROLE MÉDICO DE SAÚDE OCUPACIONAL"), 18, fsBold,
                            Qt::AlignHCenter);
        prog->SetWordWrap(true);
        rotulo(t, "QRLbNR7", 0, 260, kLargura, 22, QStringLiteral("NR-7, PORTARIA N.º 24 DE 30/12/94"), 12, 0,
               Qt::AlignHCenter);
        auto* emp = rotulo(t, "QRLbEmpresa", 40, 340, kLargura - 80, 60,
                           QStringLiteral("Empresa / Sede: ") + e.value(QStringLiteral("nome_cliente")).toString(), 13,
                           fsBold, Qt::AlignHCenter);
        emp->SetWordWrap(true);
        if (lotacao)
            rotulo(t, "QRLbLocal", 40, 400, kLargura - 80, 22,
                   QStringLiteral("Local Avaliado: ") + e.value(QStringLiteral("nome_subloc")).toString(), 12, fsBold,
                   Qt::AlignHCenter);
        rotulo(t, "QRLbAno", 0, 480, kLargura, 40, QString::number(m_dados.dFim.year()), 28, fsBold, Qt::AlignHCenter);
        rotulo(t, "QRLbAnual", 0, 530, kLargura, 30, QStringLiteral("ANUAL"), 20, fsBold, Qt::AlignHCenter);
        if (!m_dados.Logo.isEmpty()) {
            auto* logo = t->Add<ReportImage>(QStringLiteral("QRImgLogo"), kLargura / 2 - 90, 700, 180, 110);
            logo->SetPicture(QImage::fromData(m_dados.Logo));
            logo->SetStretch(true);
            logo->SetKeepAspect(true);
            logo->SetCenter(true);
        }
        rotulo(t, "QRLbElaboracao", 0, 830, kLargura, 22, m_dados.sEmpresaElaboracao, 12, fsBold, Qt::AlignHCenter);
    }

    // Company page.
    QREmpresa = new Report(this);
    QREmpresa->setObjectName(QStringLiteral("QREmpresa"));
    QREmpresa->SetPrintIfEmpty(true);
    cabecalho(QREmpresa, [] { return QStringLiteral("Pág. 2"); });
    {
        Band* t = QREmpresa->AddBand(BandType::Title, QStringLiteral("TitleBand1"), 460);
        rotulo(t, "QRLbDados", 0, 10, kLargura, 20, QStringLiteral("1. DADOS DA EMPRESA"), 12, fsBold);
        const auto s = [&e](const char* c) { return e.value(QString::fromLatin1(c).toLower()).toString(); };
        QList<std::pair<QString, QString>> linhas;
        if (lotacao)
            linhas << std::pair{QStringLiteral("Local Avaliado:"), s("Nome_SubLoc")};
        else
            linhas << std::pair{QStringLiteral("Razão Social:"), s("Nome_Cliente")};
        static const char* const docs[] = {"C.P.F", "C.N.P.J", "C.A.E.P.F", "C.N.O"};
        const int tipo = e.value(QStringLiteral("tipo_pessoa")).toInt();
        linhas << std::pair{QString::fromLatin1(tipo >= 0 && tipo <= 3 ? docs[tipo] : "") + u':', s("Nro_Docto")};
        if (!lotacao)
            linhas << std::pair{QStringLiteral("Inscrição Estadual:"), s("IE_Cliente")};
        linhas << std::pair{QStringLiteral("Ramo de Atividade:"), s("DscCNAE")}
               << std::pair{QStringLiteral("Grau de Risco:"), s("GR")}
               << std::pair{QStringLiteral("Endereço:"), s("Endereco")}
               << std::pair{QStringLiteral("Bairro:"), s("Bairro")}
               << std::pair{QStringLiteral("CEP:"), s("CEP")}
               << std::pair{QStringLiteral("Município:"), s("Municipio")}
               << std::pair{QStringLiteral("Telefone:"), s("Fone1")};
        double y = 44;
        int i = 0;
        for (const auto& [rot, val] : linhas) {
            const QByteArray n1 = "QRLbRotulo" + QByteArray::number(i);
            const QByteArray n2 = "QRLbValor" + QByteArray::number(i++);
            rotulo(t, n1.constData(), 0, y, 170, 18, rot, 10, fsBold);
            rotulo(t, n2.constData(), 175, y, kLargura - 175, 18, val);
            y += 24;
        }
        y += 10;
        rotulo(t, "QRLbNroFunc", 0, y, kLargura, 18, QStringLiteral("NÚMERO DE FUNCIONÁRIOS:"), 10, fsBold);
        y += 24;
        const ContagemRelAnual& c = m_dados.Contagem;
        rotulo(t, "QRLbMaiores", 0, y, kLargura, 18,
               QStringLiteral("Maiores de 18 anos: Masculino %1   Feminino %2").arg(c.iMaiorM).arg(c.iMaiorF));
        y += 22;
        rotulo(t, "QRLbMenores", 0, y, kLargura, 18,
               QStringLiteral("Menores de 18 anos: Masculino %1   Feminino %2").arg(c.iMenorM).arg(c.iMenorF));
        y += 30;
        if (e.value(QStringLiteral("tipo_empresa")).toInt() >= 2)
            rotulo(t, "QRLbGrupo", 0, y, kLargura, 18,
                   QStringLiteral("EMPRESA DO GRUPO: ") + s("Nome_EmpresaG") + u'-' + s("FantasiaG") + u' '
                       + s("TPessoaG") + QStringLiteral(": ") + s("Nro_DoctoG"));
    }

    // The regulation's items.
    QRNorma = new Report(this);
    QRNorma->setObjectName(QStringLiteral("QRNorma"));
    QRNorma->SetPrintIfEmpty(true);
    cabecalho(QRNorma, [] { return QStringLiteral("Pág. 3"); });
    {
        Band* t = QRNorma->AddBand(BandType::Title, QStringLiteral("TitleBand1"), 700);
        const QStringList paragrafos = {
            QStringLiteral("Ao término de 12 (doze) meses contratuais de Implantação do PCMSO, segue Relatório Anual, "
                           "conforme NR-7 e seus subitens que citam:"),
            QStringLiteral("7.4.6.1 : O relatório anual deverá discriminar, por setores da Empresa, o número e a natureza "
                           "dos exames médicos, assim como o planejamento para o próximo ano, tomando como base o modelo "
                           "prosposto no Quadro III desta NR;"),
            QStringLiteral("7.4.6.2: O relatório anual deverá ser apresentado e discutido na CIPA, quando existente na "
                           "Empresa, de acordo com a NR-5, sendo sua cópia anexada ao Livro de Atas da Comissão."),
            QStringLiteral("7.4.6.3: O relatório anual do PCMSO poderá ser armazenado na forma de arquivo informatizado, "
                           "desde que este seja mantido de forma a proporcionar fácil acesso por parte do agente de "
                           "inspeção do trabalho."),
            QStringLiteral("7.4.6.4: As Empresas desobrigadas de indicarem médico coordenador, ficam dispensadas de "
                           "elaborar o relatório anual."),
            QStringLiteral("Nota: O relatório anual deverá ser feito após decorrido um ano da Implantação do PCMSO, "
                           "portanto, depende de quando o Programa foi efetivamente implantado na Empresa. Ainda quanto "
                           "ao relatório, não há necessidade de envio, registro, ciência ou qualquer tipo de "
                           "procedimento junto as Delegacias Regionais de Trabalho."),
        };
        double y = 10;
        for (int i = 0; i < paragrafos.size(); ++i) {
            const QByteArray n = "QRLbItem" + QByteArray::number(i);
            auto* l = rotulo(t, n.constData(), 0, y, kLargura, 70, paragrafos[i], 11, 0, Qt::AlignJustify);
            l->SetWordWrap(true);
            y += 100;
        }
    }

    // The exam table.
    CdsExames = new ClientDataSet(this);
    CdsExames->setObjectName(QStringLiteral("CdsExames"));
    using T = FieldType;
    for (const auto& [n, t, s] : {std::tuple{"ID_Lotacao", T::Integer, 0}, std::tuple{"Dsc_Lotacao", T::String, 100},
                                  std::tuple{"ID_Local", T::Integer, 0}, std::tuple{"Tipo_Exame", T::SmallInt, 0},
                                  std::tuple{"Tipo_ExOcupacional", T::String, 30}, std::tuple{"ID_Exame", T::Integer, 0},
                                  std::tuple{"Dsc_Exame", T::String, 100}, std::tuple{"Total", T::Integer, 0},
                                  std::tuple{"Alterado", T::Integer, 0}, std::tuple{"Pct_Alterada", T::String, 12},
                                  std::tuple{"Qtde_ProxExames", T::Integer, 0}})
        CdsExames->AddField(QString::fromLatin1(n), t, s);
    CdsExames->CreateDataSet();
    for (const ExameRelAnual& x : m_dados.Exames)
        CdsExames->AppendRecord({x.iID_Lotacao, x.sDsc_Lotacao, x.iID_Local, x.iTipo_Exame, x.sTipo_ExOcupacional,
                                 x.iID_Exame, x.sDsc_Exame, x.iTotal, x.iAlterado, x.sPct_Alterada,
                                 x.iQtde_ProxExames});
    CdsExames->SetIndexFieldNames(QStringLiteral("Dsc_Lotacao;ID_Lotacao;ID_Local;Tipo_Exame;Dsc_Exame;ID_Exame"));
    CdsExames->First();

    QRExames = new Report(this);
    QRExames->setObjectName(QStringLiteral("QRExames"));
    QRExames->SetDataSet(CdsExames);
    QRExames->SetPrintIfEmpty(true);
    cabecalho(QRExames, [this] { return QStringLiteral("Pág. ") + QString::number(QRExames->PageNumber()); });
    // Columns: nature, performed, abnormal, percentage, next year, type.
    const double x[] = {0, 250, 340, 430, 540, 630};
    const double w[] = {245, 85, 85, 105, 85, 88};
    {
        Band* t = QRExames->AddBand(BandType::Title, QStringLiteral("TitleBand1"), 50);
        rotulo(t, "QRLbTituloExames", 0, 4, kLargura, 20, QStringLiteral("RELATÓRIO ANUAL - PCMSO"), 12, fsBold,
               Qt::AlignHCenter);
        rotulo(t, "QRLbPeriodo", 0, 26, kLargura, 18, QStringLiteral("DATA: ") + periodo, 10, 0, Qt::AlignHCenter);
        Band* c = QRExames->AddBand(BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 56);
        const char* const titulos[] = {"NATUREZA DO EXAME",
                                       "Nº ANUAL DE EXAMES REALIZADOS",
                                       "Nº DE EXAMES ANORMAIS",
                                       "PERCENTAGEM DE ANORMAIS SOBRE EXAMES REALIZADOS",
                                       "Nº DE EXAMES PARA O ANO SEGUINTE",
                                       "TIPO"};
        for (int i = 0; i < 6; ++i) {
            const QByteArray n = "QRLbColuna" + QByteArray::number(i);
            auto* l = rotulo(c, n.constData(), x[i], 2, w[i], 50, QString::fromUtf8(titulos[i]), 8, fsBold,
                             Qt::AlignHCenter);
            l->SetWordWrap(true);
        }
        c->Add<ReportShape>(QStringLiteral("QRShpColunas"), 0, 53, kLargura, 2)->SetShape(ShapeType::HorLine);
    }
    auto campo = [this](const char* c) { return CdsExames->FieldByName(QString::fromLatin1(c))->Value(); };
    GroupBand* gLotacao = QRExames->AddGroup(QStringLiteral("QRGroupLotacao"), QString(), 24);
    gLotacao->KeyFunction = [campo] {
        return QVariant(campo("Dsc_Lotacao").toString() + u'|' + campo("ID_Lotacao").toString() + u'|'
                        + campo("ID_Local").toString());
    };
    auto* lbLot = rotulo(gLotacao, "QRLbLotacao", 0, 4, kLargura, 18, QString(), 10, fsBold);
    lbLot->OnPrint = [campo](TextControl&, QString& t) { t = QStringLiteral("Lotação: ") + campo("Dsc_Lotacao").toString(); };
    GroupBand* gTipo = QRExames->AddGroup(QStringLiteral("QRGroupTipo"), QString(), 20);
    gTipo->KeyFunction = [campo] { return campo("Tipo_Exame"); };
    auto* lbTipo = rotulo(gTipo, "QRLbTipo", x[5], 2, w[5], 16, QString(), 9, fsItalic, Qt::AlignHCenter);
    lbTipo->OnPrint = [campo](TextControl&, QString& t) { t = campo("Tipo_ExOcupacional").toString(); };
    Band* d = QRExames->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 18);
    const char* const campos[] = {"Dsc_Exame", "Total", "Alterado", "Pct_Alterada", "Qtde_ProxExames"};
    for (int i = 0; i < 5; ++i) {
        const QByteArray n = QByteArray("QRDB") + campos[i];
        auto* l = rotulo(d, n.constData(), x[i] + (i ? 0 : 10), 1, w[i] - (i ? 0 : 10), 16, QString(), 9, 0,
                         i ? Qt::AlignHCenter : Qt::AlignLeft);
        const QString c = QString::fromLatin1(campos[i]);
        l->OnPrint = [campo, c, this](TextControl&, QString& t) {
            if (c == u"Qtde_ProxExames") {
                const int q = CdsExames->FieldByName(c)->Value().toInt();
                t = campo("Tipo_Exame").toInt() == 3 && q > 0 ? QString::number(q) : QStringLiteral("0");
            } else {
                t = CdsExames->FieldByName(c)->AsString();
            }
        };
    }
    // The workplace's totals and the report's.
    const auto linhaTotal = [&](Band* b, const char* prefixo, const QString& titulo,
                                std::function<TotaisRelAnual()> totais) {
        rotulo(b, (QByteArray(prefixo) + "Titulo").constData(), 10, 4, w[0] - 10, 16, titulo, 9, fsBold);
        const char* const partes[] = {"Realizados", "Anormais", "Pct", "Proximos"};
        const int colunas[] = {1, 2, 3, 4};
        for (int i = 0; i < 4; ++i) {
            auto* l = rotulo(b, (QByteArray(prefixo) + partes[i]).constData(), x[colunas[i]], 4, w[colunas[i]], 16,
                             QString(), 9, fsBold, Qt::AlignHCenter);
            l->OnPrint = [i, totais](TextControl&, QString& t) {
                const TotaisRelAnual s = totais();
                t = i == 0 ? QString::number(s.iRealizados)
                    : i == 1 ? QString::number(s.iAnormais)
                    : i == 2 ? s.sPct
                             : QString::number(s.iProximos);
            };
        }
    };
    Band* rodLotacao = gLotacao->AddFooter(QStringLiteral("QRBandTotalLotacao"), 26);
    linhaTotal(rodLotacao, "QRLbTotLot", QStringLiteral("Total"), [this, campo] {
        QList<ExameRelAnual> da;
        for (const ExameRelAnual& e : m_dados.Exames)
            if (e.iID_Lotacao == campo("ID_Lotacao").toInt() && e.iID_Local == campo("ID_Local").toInt()
                && e.sDsc_Lotacao == campo("Dsc_Lotacao").toString())
                da << e;
        return fTotaisRelAnual(da);
    });
    Band* resumo = QRExames->AddBand(BandType::Summary, QStringLiteral("SummaryBand1"), 190);
    resumo->Add<ReportShape>(QStringLiteral("QRShpTotal"), 0, 0, kLargura, 2)->SetShape(ShapeType::HorLine);
    linhaTotal(resumo, "QRLbTotGeral", QStringLiteral("Total Geral"), [this] { return fTotaisRelAnual(m_dados.Exames); });
    rotulo(resumo, "QRLbMedResp", 0, 40, kLargura, 18, QStringLiteral("Médico Responsável"), 10, fsBold,
           Qt::AlignHCenter);
    const auto s = [&e](const char* c) { return e.value(QString::fromLatin1(c).toLower()).toString(); };
    if (e.value(QStringLiteral("assinatura")).toInt() == 0 && e.value(QStringLiteral("ass_medcoord")).toInt() == 0
        && !e.value(QStringLiteral("img_assinatura")).toByteArray().isEmpty()) {
        auto* ass = resumo->Add<ReportImage>(QStringLiteral("QRImgAssinatura"), kLargura / 2 - 90, 62, 180, 60);
        ass->SetPicture(QImage::fromData(e.value(QStringLiteral("img_assinatura")).toByteArray()));
        ass->SetStretch(true);
        ass->SetKeepAspect(true);
        ass->SetCenter(true);
    }
    resumo->Add<ReportShape>(QStringLiteral("QRShpAssinatura"), kLargura / 2 - 150, 126, 300, 2)
        ->SetShape(ShapeType::HorLine);
    rotulo(resumo, "QRLbMedNome", 0, 130, kLargura, 18, s("NomeMedCoord"), 10, 0, Qt::AlignHCenter);
    rotulo(resumo, "QRLbMedCRM", 0, 150, kLargura, 18,
           QStringLiteral("CRM: ") + s("Nro_CRM") + QStringLiteral(" RQE: ") + s("Med_NroRegistro"), 10, 0,
           Qt::AlignHCenter);

    QRCompositeReport1->OnAddReports = [this](CompositeReport& c) {
        c.Add(QRCapa);
        c.Add(QREmpresa);
        c.Add(QRNorma);
        c.Add(QRExames);
    };
}

TQRFrm_RelAnual::~TQRFrm_RelAnual() = default;

// --- TFrmPrinc_RelAnual -------------------------------------------------------------------------

TFrmPrinc_RelAnual::TFrmPrinc_RelAnual()
{
    SetCaption(QStringLiteral("Vemo® q5 - Relatório Anual - PCMSO"));
    if (!DM1)
        DM1 = new TDM1(this);
    // The company search (CdsClientes) is served by the clients' data module
    // while the form is open.
    DM1->DMServidor->SetServerClassName(QStringLiteral("TDMClientes"));
    CdsLocais = new ClientDataSet(this);
    CdsLocais->setObjectName(QStringLiteral("CdsLocais"));

    auto* raiz = new QVBoxLayout(this);
    LbTitulo = MakeLabel(this, "LbTitulo", QStringLiteral("Relatório Anual do PCMSO"));
    QFont f = LbTitulo->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    LbTitulo->setFont(f);
    raiz->addWidget(LbTitulo);
    auto* g = new QGridLayout;
    g->addWidget(MakeLabel(this, "LbCliente", QStringLiteral("Empresa")), 0, 0);
    EdCod_Cliente = MakeNamed<QLineEdit>(this, "EdCod_Cliente");
    EdCod_Cliente->setMaximumWidth(90);
    LbPesquisa = MakeLabel(this, "LbPesquisa", QStringLiteral("<a href=\"#\">Pesquisar</a>"));
    EdNome_Cliente = MakeNamed<QLineEdit>(this, "EdNome_Cliente");
    EdNome_Cliente->setReadOnly(true);
    EdCNPJ_Cliente = MakeNamed<QLineEdit>(this, "EdCNPJ_Cliente");
    EdCNPJ_Cliente->setReadOnly(true);
    g->addWidget(EdCod_Cliente, 0, 1);
    g->addWidget(LbPesquisa, 0, 2);
    g->addWidget(EdNome_Cliente, 0, 3);
    g->addWidget(EdCNPJ_Cliente, 0, 4);
    g->addWidget(MakeLabel(this, "LbLocal", QStringLiteral("Local")), 1, 0);
    DBLkpCmbLocal = MakeNamed<QComboBox>(this, "DBLkpCmbLocal");
    g->addWidget(DBLkpCmbLocal, 1, 1, 1, 4);
    g->addWidget(MakeLabel(this, "LbPeriodo", QStringLiteral("Período")), 2, 0);
    DtpDta_Inicio = MakeNamed<QDateEdit>(this, "DtpDta_Inicio");
    DtpDta_Inicio->setCalendarPopup(true);
    DtpDta_Inicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DtpDta_Final = MakeNamed<QDateEdit>(this, "DtpDta_Final");
    DtpDta_Final->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DtpDta_Final->setEnabled(false);
    g->addWidget(DtpDta_Inicio, 2, 1);
    g->addWidget(DtpDta_Final, 2, 2);
    g->addWidget(MakeLabel(this, "LbOrigem", QStringLiteral("Origem dos Exames")), 3, 0);
    CmbOrigAtend = MakeNamed<QComboBox>(this, "CmbOrigAtend");
    CmbOrigAtend->addItems({QStringLiteral("Todos"), QStringLiteral("Ocupacional"), QStringLiteral("Não Ocupacional")});
    g->addWidget(CmbOrigAtend, 3, 1, 1, 2);
    const auto conta = [this, g](const char* nome, const QString& rotulo, int linha, int coluna) {
        auto* e = MakeNamed<QLineEdit>(this, nome);
        e->setReadOnly(true);
        e->setText(QStringLiteral("0"));
        g->addWidget(MakeLabel(this, (QByteArray("Lb") + nome).constData(), rotulo), linha, coluna);
        g->addWidget(e, linha, coluna + 1);
        return e;
    };
    EdMaiorM = conta("EdMaiorM", QStringLiteral("Maiores - Masculino"), 4, 0);
    EdMaiorF = conta("EdMaiorF", QStringLiteral("Feminino"), 4, 2);
    EdMaiorT = conta("EdMaiorT", QStringLiteral("Total"), 4, 4);
    EdMenorM = conta("EdMenorM", QStringLiteral("Menores - Masculino"), 5, 0);
    EdMenorF = conta("EdMenorF", QStringLiteral("Feminino"), 5, 2);
    EdMenorT = conta("EdMenorT", QStringLiteral("Total"), 5, 4);
    raiz->addLayout(g);
    auto* botoes = new QHBoxLayout;
    BtnGerar = MakeButton(this, "BtnGerar", QStringLiteral("Gerar Relatório"));
    BtnImprimir = MakeButton(this, "BtnImprimir", QStringLiteral("Imprimir"));
    botoes->addStretch();
    botoes->addWidget(BtnGerar);
    botoes->addWidget(BtnImprimir);
    raiz->addLayout(botoes);
    raiz->addStretch();

    ConnectGuarded(EdCod_Cliente, &QLineEdit::editingFinished, this, [this] { pSaiCodCliente(); });
    ConnectGuarded(LbPesquisa, &QLabel::linkActivated, this, [this](const QString&) {
        if (fPesquisar(24, DM1->CdsClientes, FiltroPesquisa{}, QStringLiteral("Nome"), QStringLiteral("Empresas"), 0,
                       1, 1)
            != 1)
            return;
        ClientDataSet* c = DM1->CdsClientes;
        // Chosen by search: the period stays.
        m_idCliente = valor(c, "ID_Pessoa").toInt();
        m_codAceito = QString::number(m_idCliente);
        EdCod_Cliente->setText(m_codAceito);
        EdNome_Cliente->setText(texto(c, "Nome"));
        EdCNPJ_Cliente->setText(mascara(QStringLiteral("99.999.999/9999-99;0; "), texto(c, "Nro_Docto")));
        pCarregaLocais();
    });
    ConnectGuarded(DtpDta_Inicio, &QDateEdit::dateChanged, this,
                   [this](const QDate& d) { DtpDta_Final->setDate(fFimPeriodoRelAnual(d)); });
    ConnectGuarded(DBLkpCmbLocal, &QComboBox::activated, this, [this](int) {
        if (DBLkpCmbLocal->currentData().toInt() > 0)
            pPeriodoPCMSO(DBLkpCmbLocal->currentData().toInt());
    });
    ConnectGuarded(BtnGerar, &QPushButton::clicked, this, [this] {
        if (m_gerado) {
            m_gerado = false;
            m_dados = {};
            CmbOrigAtend->setCurrentIndex(0);
            pEstado();
            return;
        }
        pGerar();
    });
    ConnectGuarded(BtnImprimir, &QPushButton::clicked, this, [this] { pImprimir(); });
    pEstado();
}

TFrmPrinc_RelAnual::~TFrmPrinc_RelAnual() = default;

void TFrmPrinc_RelAnual::FormClose()
{
    if (DM1)
        DM1->DMServidor->SetServerClassName(QStringLiteral("TServerMethods"));
}

void TFrmPrinc_RelAnual::FormShow()
{
    int posicao = 1;
    QString empresa;
    pLerSQL_Where(posicao, empresa, Hint(this));
    m_idEmpresa = empresa.toInt() > 0 ? empresa.toInt() : 1;
    const QDate hoje = QDate::currentDate();
    DtpDta_Inicio->setDate(hoje.addDays(-366));
    DtpDta_Final->setDate(hoje.addDays(-2));
    pEstado();
}

void TFrmPrinc_RelAnual::pEstado()
{
    BtnGerar->setText(m_gerado ? QStringLiteral("Novo Relatório") : QStringLiteral("Gerar Relatório"));
    CmbOrigAtend->setEnabled(!m_gerado);
    DtpDta_Inicio->setEnabled(!m_gerado);
    EdCod_Cliente->setEnabled(!m_gerado);
    LbPesquisa->setEnabled(!m_gerado);
    DBLkpCmbLocal->setEnabled(!m_gerado);
    BtnImprimir->setEnabled(m_gerado);
}

void TFrmPrinc_RelAnual::pSaiCodCliente()
{
    const QString codigo = EdCod_Cliente->text().trimmed();
    if (codigo.isEmpty()) {
        EdNome_Cliente->clear();
        EdCNPJ_Cliente->clear();
        m_idCliente = 0;
        m_codAceito.clear();
        DBLkpCmbLocal->clear();
        return;
    }
    if (codigo == m_codAceito && !EdNome_Cliente->text().isEmpty())
        return;
    bool ok = false;
    const qint64 id = codigo.toLongLong(&ok);
    if (ok)
        DM1->pRetornaDataSetServer(DM1->CdsTmp,
                                   QStringLiteral("SELECT C.ID_Pessoa, C.Nome, C.Cliente, C.Nro_Docto FROM Pessoas C"
                                                  " WHERE C.Cliente = 1 AND C.ID_Pessoa = :id"),
                                   {{QStringLiteral("id"), id}});
    if (!ok || DM1->CdsTmp->IsEmpty()) {
        m_codAceito.clear();
        EdCod_Cliente->setFocus();
        MsgBoxAbort(QStringLiteral("Código não encontrado. Favor digitar novamente!"));
    }
    m_idCliente = int(id);
    m_codAceito = codigo;
    EdNome_Cliente->setText(texto(DM1->CdsTmp, "Nome"));
    EdCNPJ_Cliente->setText(mascara(QStringLiteral("99.999.999/9999-99;0; "), texto(DM1->CdsTmp, "Nro_Docto")));
    pPeriodoPCMSO(0);
    pCarregaLocais();
}

// The period of the place's latest finished PCMSO.
void TFrmPrinc_RelAnual::pPeriodoPCMSO(int iLocal)
{
    DM1->pRetornaDataSetServer(DM1->CdsTmp,
                               QStringLiteral("SELECT Dta_IniPCMSO, Dta_FinPCMSO FROM Cli_MapRiscos"
                                              " WHERE ID_Cliente = :cliente AND ID_Local = :local AND Status_PCMSO = 2"
                                              " ORDER BY ID_MapRisco DESC LIMIT 1"),
                               {{QStringLiteral("cliente"), m_idCliente}, {QStringLiteral("local"), iLocal}});
    if (DM1->CdsTmp->IsEmpty() || valor(DM1->CdsTmp, "Dta_IniPCMSO").isNull())
        return;
    DtpDta_Inicio->setDate(valor(DM1->CdsTmp, "Dta_IniPCMSO").toDate());
    if (!valor(DM1->CdsTmp, "Dta_FinPCMSO").isNull())
        DtpDta_Final->setDate(valor(DM1->CdsTmp, "Dta_FinPCMSO").toDate());
}

void TFrmPrinc_RelAnual::pCarregaLocais()
{
    DBLkpCmbLocal->clear();
    DM1->pRetornaDataSetServer(
        CdsLocais,
        QStringLiteral("SELECT 0 AS ID_Local, CAST(:nome AS varchar(100)) AS Nome_Local, CA.ID_MapRisco, CA.ID_Contrato"
                       " FROM Cli_Ad CA WHERE CA.ID_Cliente = :cliente"
                       " UNION SELECT CL.ID_Lotacao, CL.Descricao, CLS.ID_MapRisco, CLS.ID_Contrato FROM Cli_Lotacoes CL"
                       " INNER JOIN Cli_LotaSub CLS ON CL.ID_Lotacao = CLS.ID_Lotacao"
                       " WHERE CL.ID_Cliente = :cliente AND CL.Status = 0 ORDER BY Nome_Local"),
        {{QStringLiteral("cliente"), m_idCliente}, {QStringLiteral("nome"), EdNome_Cliente->text()}});
    int zero = -1;
    for (CdsLocais->First(); !CdsLocais->Eof(); CdsLocais->Next()) {
        if (valor(CdsLocais, "ID_Local").toInt() == 0)
            zero = DBLkpCmbLocal->count();
        DBLkpCmbLocal->addItem(texto(CdsLocais, "Nome_Local"), valor(CdsLocais, "ID_Local"));
    }
    DBLkpCmbLocal->setCurrentIndex(zero);
}

void TFrmPrinc_RelAnual::pGerar()
{
    for (QLineEdit* e : {EdMaiorM, EdMaiorF, EdMaiorT, EdMenorM, EdMenorF, EdMenorT})
        e->setText(QStringLiteral("0"));
    // What is missing is said before the question: nothing is asked that cannot be done.
    if (m_idCliente == 0 || EdNome_Cliente->text().isEmpty()) {
        EdCod_Cliente->setFocus();
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da empresa."));
    }
    if (DBLkpCmbLocal->currentIndex() < 0)
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da local da lotação."));
    const int local = DBLkpCmbLocal->currentData().toInt();
    const int mapa = CdsLocais->Lookup(QStringLiteral("ID_Local"), {local}, QStringLiteral("ID_MapRisco")).toInt();
    if (mapa < 1)
        MsgBoxAbort(QStringLiteral("Local sem PCMSO em vigência."));
    const QDate inicio = DtpDta_Inicio->date();
    const QDate fim = DtpDta_Final->date();
    if (inicio > fim)
        MsgBoxAbort(QStringLiteral("A data início não pode ser maior que a data final."));
    if (!Confirma(QStringLiteral("Deseja gerar o relatório anual?")))
        return;
    const auto estado = qScopeGuard([this] { pEstado(); });

    DadosRelAnual d;
    d.dInicio = inicio;
    d.dFim = fim;
    ClientDataSet* t = DM1->CdsTmp;
    const QVariantMap base = {{QStringLiteral("cliente"), m_idCliente}, {QStringLiteral("local"), local},
                              {QStringLiteral("mapa"), mapa}, {QStringLiteral("ini"), inicio},
                              {QStringLiteral("fim"), fim}, {QStringLiteral("empresa"), m_idEmpresa}};

    // The provider company: name and logo.
    DM1->pRetornaDataSetServer(t,
                               QStringLiteral("SELECT P.Nome, EC.Logotipop FROM Pessoas P LEFT JOIN Emp_Cfg EC"
                                              " ON EC.ID_Empresa = P.ID_Pessoa WHERE P.ID_Pessoa = :empresa"),
                               base);
    d.sEmpresaElaboracao = texto(t, "Nome");
    if (!t->IsEmpty() && valor(t, "Logotipop").toInt() == 0) {
        QImage logo;
        if (fExcDownLoadJpgServer(QStringLiteral("Documentos\\IMG"),
                                  QStringLiteral("LogoTipo%1.jpg").arg(m_idEmpresa), logo)) {
            QByteArray bytes;
            QBuffer buf(&bytes);
            buf.open(QIODevice::WriteOnly);
            logo.save(&buf, "PNG");
            d.Logo = bytes;
        }
    }

    // A. The client's (or workplace's) data, with the coordinating doctor of
    // the place's programme.
    DM1->pRetornaDataSetServer(
        t,
        QStringLiteral(
            "SELECT P.Nome AS Nome_Cliente, P.Tipo_Pessoa, P.Nro_Docto, P.IE_RG, P.Tipo_End, P.Endereco, P.End_Nro,"
            " P.Complemento, P.Bairro, P.Cep, M.Nome AS Municipio, P.UF, P.Fone1, CA.Tipo_Empresa, CA.Ass_MedCoord,"
            " CN.Cod_CNAE, CN.Descricao AS DscCNAE, CN.Grau_Risco, MC.Nome AS NomeMedCoord, PC.Nro_CRM,"
            " PC.Med_NroRegistro, PC.Assinatura, PC.Img_Assinatura, G.Nome AS Nome_EmpresaG, G.Fantasia AS FantasiaG,"
            " G.Tipo_Pessoa AS Tipo_PessoaG, G.Nro_Docto AS Nro_DoctoG, CL.Descricao AS Nome_SubLoc,"
            " CLS.Tipo_Pessoa AS TipoPessoa_SubLoc, CLS.Nro_Docto AS NroDocto_SubLoc, CLS.Tipo_End AS TipoEnd_SubLoc,"
            " CLS.Endereco AS Endereco_SubLoc, CLS.End_Nro AS EndNro_SubLoc, CLS.Complemento AS Complemento_SubLoc,"
            " CLS.Bairro AS Bairro_SubLoc, CLS.Cep AS CEP_SubLoc, CLS.UF AS UF_SubLoc"
            " FROM Pessoas P INNER JOIN Cli_Ad CA ON CA.ID_Cliente = P.ID_Pessoa"
            " LEFT JOIN Municipios M ON M.Cod_Municipio = P.Cod_Municipio"
            " LEFT JOIN Cli_MapRiscos MR ON MR.ID_MapRisco = :mapa"
            " LEFT JOIN CNAE CN ON CN.ID_CNAE = MR.ID_CNAE"
            " LEFT JOIN Pessoas MC ON MC.ID_Pessoa = MR.ID_MedCoord"
            " LEFT JOIN Prof_Cfg PC ON PC.ID_Profissional = MR.ID_MedCoord"
            " LEFT JOIN Pessoas G ON G.ID_Pessoa = CA.ID_Matriz AND CA.Tipo_Empresa > 1"
            " LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = :local AND CL.ID_Cliente = P.ID_Pessoa"
            " LEFT JOIN Cli_LotaSub CLS ON CLS.ID_Lotacao = CL.ID_Lotacao"
            " WHERE P.ID_Pessoa = :cliente"),
        base);
    if (!t->IsEmpty()) {
        for (int i = 0; i < t->FieldCount(); ++i)
            d.Empresa.insert(t->FieldByIndex(i)->FieldName().toLower(), t->FieldByIndex(i)->Value());
        const bool sub = local > 0;
        const auto v = [&](const char* cliente, const char* lotacao) {
            return d.Empresa.value(QString::fromLatin1(sub ? lotacao : cliente).toLower()).toString().trimmed();
        };
        const int tipo = (sub ? d.Empresa.value(QStringLiteral("tipopessoa_subloc")) : d.Empresa.value(QStringLiteral("tipo_pessoa"))).toInt();
        d.Empresa[QStringLiteral("tipo_pessoa")] = tipo;
        d.Empresa[QStringLiteral("nro_docto")] = mascara(fMascaraDocumento(tipo), v("Nro_Docto", "NroDocto_SubLoc"));
        d.Empresa[QStringLiteral("ie_cliente")] = v("IE_RG", "IE_RG");
        QString endereco = v("Tipo_End", "TipoEnd_SubLoc") + u' ' + v("Endereco", "Endereco_SubLoc");
        if (!v("End_Nro", "EndNro_SubLoc").isEmpty())
            endereco += QStringLiteral(" Nº ") + v("End_Nro", "EndNro_SubLoc");
        if (!v("Complemento", "Complemento_SubLoc").isEmpty())
            endereco += QStringLiteral(" - ") + v("Complemento", "Complemento_SubLoc");
        d.Empresa[QStringLiteral("endereco")] = endereco.trimmed();
        d.Empresa[QStringLiteral("bairro")] = v("Bairro", "Bairro_SubLoc");
        d.Empresa[QStringLiteral("cep")] = mascara(QStringLiteral("99999-999;0; "), v("Cep", "CEP_SubLoc"));
        const QString uf = v("UF", "UF_SubLoc");
        d.Empresa[QStringLiteral("municipio")] =
            sub ? uf : (d.Empresa.value(QStringLiteral("municipio")).toString() + QStringLiteral(" - ") + uf);
        const QString fone = fRemoveAllChar(d.Empresa.value(QStringLiteral("fone1")).toString());
        d.Empresa[QStringLiteral("fone1")] = sub ? QString() : mascara(fMaskTelefoneDigitos(fone), fone);
        const QString cnae = fRemoveAllChar(d.Empresa.value(QStringLiteral("cod_cnae")).toString());
        d.Empresa[QStringLiteral("dsccnae")] =
            (cnae.size() >= 7 ? mascara(QStringLiteral("9999-9/99;0; "), cnae) + QStringLiteral(" - ") : QString())
            + d.Empresa.value(QStringLiteral("dsccnae")).toString();
        d.Empresa[QStringLiteral("gr")] = d.Empresa.value(QStringLiteral("grau_risco"));
        d.Empresa[QStringLiteral("nome_cliente")] = EdNome_Cliente->text();
        const int tipoG = d.Empresa.value(QStringLiteral("tipo_pessoag")).toInt();
        static const char* const rotulos[] = {"CPF", "CNPJ", "CAEPF"};
        d.Empresa[QStringLiteral("tpessoag")] = QString::fromLatin1(tipoG >= 0 && tipoG <= 2 ? rotulos[tipoG] : "");
        d.Empresa[QStringLiteral("nro_doctog")] =
            mascara(fMascaraDocumento(tipoG), d.Empresa.value(QStringLiteral("nro_doctog")).toString().trimmed());
    }

    // B. The employees by sex and age group.
    DM1->pRetornaDataSetServer(
        t,
        QStringLiteral("SELECT PF.Dta_Nascimento, PF.Sexo FROM Cli_Funcionarios CF"
                       " INNER JOIN Pessoas P ON P.ID_Pessoa = CF.ID_Funcionario AND P.Funcionario = 1"
                       " INNER JOIN Pess_Fisica PF ON PF.ID_Pessoa = CF.ID_Funcionario"
                       " LEFT JOIN Func_Admissoes FA ON FA.ID_Admissao = CF.ID_Admissao"
                       " WHERE CF.ID_Cliente = :cliente AND ((:local = 0 AND FA.Dta_Admissao <= :fim"
                       " AND (COALESCE(FA.Status, 0) = 0 OR FA.Dta_Demissao > :fim))"
                       " OR (:local > 0 AND EXISTS (SELECT 1 FROM Func_Lotacoes FL WHERE FL.ID_Admissao = CF.ID_Admissao"
                       " AND FL.ID_Local = :local)))"),
        base);
    QList<PessoaRelAnual> pessoas;
    for (t->First(); !t->Eof(); t->Next())
        pessoas << PessoaRelAnual{valor(t, "Dta_Nascimento").toDate(),
                                  valor(t, "Sexo").isNull() ? -1 : valor(t, "Sexo").toInt()};
    d.Contagem = fContaFuncionarios(pessoas, fim);
    EdMaiorM->setText(QString::number(d.Contagem.iMaiorM));
    EdMaiorF->setText(QString::number(d.Contagem.iMaiorF));
    EdMaiorT->setText(QString::number(d.Contagem.iMaiorM + d.Contagem.iMaiorF));
    EdMenorM->setText(QString::number(d.Contagem.iMenorM));
    EdMenorF->setText(QString::number(d.Contagem.iMenorF));
    EdMenorT->setText(QString::number(d.Contagem.iMenorM + d.Contagem.iMenorF));

    // C. The exams performed in the period.
    QVariantMap c = base;
    c.insert(QStringLiteral("origem"), CmbOrigAtend->currentIndex() == 1 ? 1 : CmbOrigAtend->currentIndex() == 2 ? 0 : -1);
    DM1->pRetornaDataSetServer(
        t,
        QStringLiteral("SELECT A.ID_Lotacao, CL.Descricao AS Dsc_Lotacao, A.Tipo_Exame, AE.ID_Exame,"
                       " PR.Descricao AS Dsc_Exame, SUM(CASE WHEN AE.Resultado = 2 THEN 1 ELSE 0 END) AS Normal,"
                       " SUM(CASE WHEN AE.Resultado = 3 THEN 1 ELSE 0 END) AS Alterado, COUNT(*) AS Total"
                       " FROM Atendimentos A INNER JOIN Atend_Exames AE ON AE.ID_Atendimento = A.ID_Atendimento"
                       " INNER JOIN Pessoas F ON F.ID_Pessoa = A.ID_Funcionario AND F.Funcionario = 1"
                       " LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = A.ID_Lotacao"
                       " LEFT JOIN Produtos PR ON PR.ID_Produto = AE.ID_Exame"
                       " WHERE A.Tipo_Exame < 7 AND AE.Rel_Anual = 0 AND AE.Resultado > 1"
                       " AND AE.Dta_Exame >= :ini AND AE.Dta_Exame <= :fim"
                       " AND (:origem < 0 OR AE.Ocupacional = :origem)"
                       " AND A.ID_Cliente = :cliente AND A.ID_Local = :local"
                       " GROUP BY A.ID_Lotacao, CL.Descricao, A.Tipo_Exame, AE.ID_Exame, PR.Descricao"),
        c);
    const QString nomeLocal = local == 0 ? QStringLiteral("Sede") : DBLkpCmbLocal->currentText();
    for (t->First(); !t->Eof(); t->Next()) {
        ExameRelAnual e;
        e.iID_Cliente = m_idCliente;
        e.sNome = EdNome_Cliente->text();
        e.iID_Local = local;
        e.sLocal = nomeLocal;
        e.iID_Lotacao = valor(t, "ID_Lotacao").toInt();
        e.sDsc_Lotacao = texto(t, "Dsc_Lotacao");
        e.iTipo_Exame = valor(t, "Tipo_Exame").toInt();
        e.sTipo_ExOcupacional = fNomeTipoExameRelAnual(e.iTipo_Exame);
        e.iID_Exame = valor(t, "ID_Exame").toInt();
        e.sDsc_Exame = texto(t, "Dsc_Exame");
        e.iNormal = valor(t, "Normal").toInt();
        e.iAlterado = valor(t, "Alterado").toInt();
        e.iTotal = valor(t, "Total").toInt();
        e.sPct_Alterada = fPctAlterada(e.iAlterado, e.iTotal);
        d.Exames << e;
    }

    // D. The periodic exams the active employees' occupations require, with
    // each employee's last one of the same exam up to the period's end (a
    // report of a past year reads the same when made again).
    DM1->pRetornaDataSetServer(
        t,
        QStringLiteral(
            "SELECT DISTINCT CF.ID_Funcionario, PF.Dta_Nascimento, FL.ID_Lotacao, CL.Descricao AS Dsc_Lotacao,"
            " CASE WHEN ME.ID_Exame < 6 THEN 1 ELSE ME.ID_Exame END AS ID_Exame, PR.Descricao AS Dsc_Exame,"
            " ME.Tipo_Convocacao, ME.RepIdade1, ME.LimIdade2, ME.RepLimInfIdade2, ME.RepLimSupIdade2,"
            " ME.LimInfIdade3, ME.LimSupIdade3, ME.RepLimInfIdade3, ME.RepLimInterIdade3, ME.RepLimSupIdade3,"
            " U.Dta_Ultimo, U.Validade"
            " FROM Cli_Funcionarios CF"
            " INNER JOIN Func_Admissoes FA ON FA.ID_Admissao = CF.ID_Admissao"
            " INNER JOIN Func_Lotacoes FL ON FL.ID_Admissao = FA.ID_Admissao AND FL.Status = 0 AND FL.ID_Local = :local"
            " INNER JOIN Cli_MRExames ME ON ME.ID_MapRisco = FL.ID_MapRisco AND ME.ID_Lotacao = FL.ID_Lotacao"
            " AND ME.ID_Cargo = FL.ID_Cargo AND ME.Periodico = 0 AND ME.Rel_Anual = 0"
            " INNER JOIN Produtos PR ON PR.ID_Produto = ME.ID_Exame AND PR.Tipo_Produto = 0"
            " LEFT JOIN Pess_Fisica PF ON PF.ID_Pessoa = CF.ID_Funcionario"
            " LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = FL.ID_Lotacao"
            " LEFT JOIN (SELECT A.ID_Funcionario, CASE WHEN AE.ID_Exame < 6 THEN 1 ELSE AE.ID_Exame END AS ID_Exame,"
            " MAX(AE.Dta_Exame) AS Dta_Ultimo, MAX(AE.Validade) AS Validade FROM Atendimentos A"
            " INNER JOIN Atend_Exames AE ON AE.ID_Atendimento = A.ID_Atendimento"
            " WHERE A.ID_Cliente = :cliente AND A.ID_Local = :local AND A.Tipo_Exame < 6 AND AE.Resultado > 1"
            " AND AE.Dta_Exame <= :fim GROUP BY 1, 2) U ON U.ID_Funcionario = CF.ID_Funcionario"
            " AND U.ID_Exame = CASE WHEN ME.ID_Exame < 6 THEN 1 ELSE ME.ID_Exame END"
            " WHERE CF.ID_Cliente = :cliente AND CF.Status = 0"),
        base);
    QList<ExigenciaRelAnual> exigencias;
    for (t->First(); !t->Eof(); t->Next()) {
        ExigenciaRelAnual e;
        e.iID_Cliente = m_idCliente;
        e.iID_Local = local;
        e.iID_Lotacao = valor(t, "ID_Lotacao").toInt();
        e.sDsc_Lotacao = texto(t, "Dsc_Lotacao");
        e.iID_Exame = valor(t, "ID_Exame").toInt();
        e.sDsc_Exame = texto(t, "Dsc_Exame");
        e.iID_Funcionario = valor(t, "ID_Funcionario").toInt();
        e.dNascimento = valor(t, "Dta_Nascimento").toDate();
        ConvocacaoRelAnual& cv = e.Convocacao;
        cv.iTipo = valor(t, "Tipo_Convocacao").toInt();
        cv.iRepIdade1 = valor(t, "RepIdade1").toInt();
        cv.iLimIdade2 = valor(t, "LimIdade2").toInt();
        cv.iRepLimInfIdade2 = valor(t, "RepLimInfIdade2").toInt();
        cv.iRepLimSupIdade2 = valor(t, "RepLimSupIdade2").toInt();
        cv.iLimInfIdade3 = valor(t, "LimInfIdade3").toInt();
        cv.iLimSupIdade3 = valor(t, "LimSupIdade3").toInt();
        cv.iRepLimInfIdade3 = valor(t, "RepLimInfIdade3").toInt();
        cv.iRepLimInterIdade3 = valor(t, "RepLimInterIdade3").toInt();
        cv.iRepLimSupIdade3 = valor(t, "RepLimSupIdade3").toInt();
        e.dUltimoExame = valor(t, "Dta_Ultimo").toDate();
        e.iValidade = valor(t, "Validade").toInt();
        exigencias << e;
    }
    // The due exams are merged whenever there are any, also in a period
    // without exams done.
    pMesclaProjecao(d.Exames, fProjetaExames(exigencias, inicio));
    m_dados = d;
    m_gerado = true;
}

void TFrmPrinc_RelAnual::pImprimir()
{
    TQRFrm_RelAnual relatorio(m_dados);
    relatorio.QRCompositeReport1->Preview();
}

} // namespace vemo::packs

using vemo::packs::TFrmPrinc_RelAnual;
VEMO_REGISTER_CLASS(TFrmPrinc_RelAnual);
