#include "JanelaConectado.h"

#include "core/UDM1.h"

#include "platform/data/ClientDataSet.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

TJanelaConectado::TJanelaConectado(const TDM1& dm, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("JanelaConectado"));
    setWindowTitle(QStringLiteral("Vemo® q5"));
    setAttribute(Qt::WA_DeleteOnClose);

    const remote::RemoteConnection* conexao = dm.SQLConn;
    auto* estado = new QLabel(this);
    estado->setObjectName(QStringLiteral("LbEstado"));
    estado->setWordWrap(true);
    if (conexao->Connected())
        estado->setText(QStringLiteral("Conectado ao servidor do prestador %1:%2.")
                            .arg(conexao->HostName())
                            .arg(conexao->Port()));
    else
        estado->setText(QStringLiteral("Sem conexão com o servidor do prestador."));
    const ClientDataSet* usuario = dm.CdsUsuConn;
    const ClientDataSet* empresa = dm.CdsEmpConn;
    auto* aviso = new QLabel(QStringLiteral("Usuário %1 na empresa %2. A janela principal ainda não faz parte desta versão.")
                                 .arg(usuario->Active() ? usuario->FieldByName(QStringLiteral("Nome"))->AsString() : QString(),
                                      empresa->Active() ? empresa->FieldByName(QStringLiteral("Nome"))->AsString() : QString()),
                             this);
    aviso->setWordWrap(true);
    auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
    sair->setObjectName(QStringLiteral("BtnSair"));
    connect(sair, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(estado);
    layout->addWidget(aviso);
    layout->addWidget(sair, 0, Qt::AlignRight);
    resize(440, 140);
}

} // namespace vemo
