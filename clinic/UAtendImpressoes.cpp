#include "UAtendImpressoes.h"

#include "UAtendimentos.h"

#include "core/UFuncoes.h"
#include "core/UControlesCadastro.h"
#include "core/UPacotes.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QBoxLayout>
#include <QHash>
#include <QPushButton>

namespace vemo {

using namespace clinic;

namespace {

QWidget* abaDoBotao(TFrmAtendimentos& Form, const QString& sBotao)
{
    if (sBotao.startsWith(QLatin1String("BtnImpr_Prontuario")))
        return Form.TabShtProntuario;
    if (sBotao.startsWith(QLatin1String("BtnImpr_ExFisico")))
        return Form.TabShtExFisico;
    if (sBotao == QLatin1String("BtnImpr_AnotaMedica"))
        return Form.TabShtAnota_Medica;
    return Form.TabShtReceituario;
}

// The medical record's package file: the name kept from an earlier print,
// else the one configured for the attendance's form number.
QString pacoteProntuario(TFrmAtendimentos& Form)
{
    auto* botao = Form.findChild<QPushButton*>(QStringLiteral("BtnImpr_Prontuario"));
    if (!Hint(botao).isEmpty())
        return Hint(botao);
    const QString nome = fRetornaCampo(
        fSQLPacoteProntuario(fInteiroCampo(Form.Atendimento(), "ID_FrmProntuario", 0)), QStringLiteral("Nome_Pack"));
    if (!nome.trimmed().isEmpty())
        SetHint(botao, fArquivoPacote(nome));
    return fArquivoPacote(nome);
}

} // namespace

void pMontaImpressoesAtendimento(TFrmAtendimentos& Form)
{
    QHash<QWidget*, QHBoxLayout*> linhas;
    for (const ImpressaoAtendimento& imp : fImpressoesAtendimento()) {
        QWidget* aba = abaDoBotao(Form, imp.Botao);
        QHBoxLayout*& linha = linhas[aba];
        if (!linha) {
            linha = new QHBoxLayout;
            linha->addStretch(1);
            static_cast<QBoxLayout*>(aba->layout())->addLayout(linha);
        }
        QPushButton* b = MakeButton(aba, imp.Botao.toLatin1().constData(),
                                    imp.SemResultado ? QStringLiteral("Imprimir Sem Resultado")
                                                     : QStringLiteral("Imprimir"));
        linha->addWidget(b);
        ConnectGuarded(b, &QPushButton::clicked, &Form, [&Form, imp] { pImprimeAtendimento(Form, imp); });
    }
}

void pImprimeAtendimento(TFrmAtendimentos& Form, const ImpressaoAtendimento& Impressao)
{
    Form.pGravarAtendimento(nullptr);
    ClientDataSet* a = Form.Atendimento();
    const QString pacote = Impressao.Pacote.isEmpty() ? pacoteProntuario(Form) : Impressao.Pacote;
    pExecutaPacote(pacote, Impressao.Classe, QStringLiteral("QuickRep1"),
                   fParametrosImpressao(Impressao, fValorCampo(a, "ID_Empresa"), fValorCampo(a, "ID_Atendimento"),
                                        fValorCampo(a, "Tipo_Exame")),
                   mpPreparaPreview, 0);
}

} // namespace vemo
